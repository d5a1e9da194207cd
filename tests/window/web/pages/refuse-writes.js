// Test only: a value box that refuses every write, as another script or an
// extension might make it. Loaded by failing-text.html ahead of the
// program's script; takes effect once the page is whole, before the
// module starts.
document.addEventListener('DOMContentLoaded', function () {
  Object.defineProperty(document.getElementById('Text1'), 'value', {
    get: function () { return ''; },
    set: function () {},
  });
});
