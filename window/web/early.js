// Runs before the module has loaded: the page is already drawn and can be
// pressed. Clicks on the form's buttons (by mouse, Space or Enter) are kept
// in order until Form1 takes over and presses them; and the module starts
// only once every element of the page is there.
Module['earlyPresses'] = [];
Module['keepEarlyPress'] = function (event) {
  var target = event.target;
  if (target && target.matches && target.matches('#Form1 > button')) {
    Module['earlyPresses'].push(target.id);
  }
};
document.addEventListener('click', Module['keepEarlyPress'], true);
// The module's start waits for the wasm too: by then the page may be whole.
Module['preRun'] = [function () {
  if (document.readyState === 'loading') {
    addRunDependency('page');
    document.addEventListener('DOMContentLoaded', function () {
      removeRunDependency('page');
    });
  }
}];
