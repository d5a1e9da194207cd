// Test only: a value box that refuses every write, as another script or an
// extension might make it. Loaded by failing-text.html ahead of the
// program's script, both deferred: it runs once the page is whole, before
// the module starts.
Object.defineProperty(document.getElementById('Text1'), 'value', {
  get: function () { return ''; },
  set: function () {},
});
