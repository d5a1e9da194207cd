// Written into the page's head, so that it runs before any of the page is
// shown: clicks on the form's buttons (by mouse, Space or Enter) made
// before the module has loaded are kept in order, and Form1 presses them
// when it takes over.
var Module = {
  earlyPresses: [],
  keepEarlyPress: function (event) {
    var target = event.target;
    if (target && target.matches && target.matches('#Form1 > button')) {
      Module.earlyPresses.push(target.id);
    }
  }
};
document.addEventListener('click', Module.keepEarlyPress, true);
