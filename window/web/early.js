// Written into the page's head, so that it runs before any of the page is
// shown: clicks on the form's buttons (by mouse, Space or Enter) made
// before the module has loaded are kept in order, each by its button's id,
// and so is an edit of the value box after them, by the box's id, once for
// any number of keystrokes. Form1 presses the buttons when it takes over,
// and puts back the box's text where it was edited after the last press:
// typed text stays until the next press, as it does once the module runs.
//
// It also watches the start. When the module cannot start (its script is
// missing or blocked, or fails; the browser has no WebAssembly; the module
// aborts), the page says why in one line in its alert region and on the
// console, disables every control and drops what it kept, and stays
// so. The same happens if the module stops later, by an abort or an error
// nothing caught.
var Module = {
  early: [],
  keepEarly: function (event) {
    var target = event.target;
    if (!target || !target.matches) {
      return;
    }
    var kept = Module.early;
    if (event.type === 'click' && target.matches('#Form1 > button')) {
      kept.push(target.id);
    } else if (event.type === 'input' && target.id === 'Text1' &&
               kept[kept.length - 1] !== target.id) {
      kept.push(target.id);
    }
  },
  // Why the module could not start or stopped, once it has; then nothing
  // more happens on the page.
  stopped: null,
  stop: function (why) {
    if (Module.stopped !== null) {
      return;
    }
    var started = document.querySelector('#Form1[data-ready]') !== null;
    Module.stopped = (started ? 'szegmens stopped: ' : 'szegmens could not start: ') +
                     String(why).replace(/\s+/g, ' ');
    document.removeEventListener('click', Module.keepEarly, true);
    document.removeEventListener('input', Module.keepEarly, true);
    Module.early.length = 0;
    console.error(Module.stopped);
    // Shown once the form is parsed, before deferred scripts run.
    if (document.readyState === 'loading') {
      document.addEventListener('readystatechange', Module.showStopped, { once: true });
    } else {
      Module.showStopped();
    }
  },
  showStopped: function () {
    var alert = document.getElementById('failure');
    if (alert) {
      alert.textContent = Module.stopped;
    }
    var controls = document.querySelectorAll('#Form1 > button, #Form1 > input');
    for (var i = 0; i < controls.length; ++i) {
      controls[i].disabled = true;
    }
  },
  onAbort: function (what) {
    Module.stop(what === undefined || what === '' ? 'its module aborted'
                                                   : 'its module aborted (' + what + ')');
  }
};
document.addEventListener('click', Module.keepEarly, true);
document.addEventListener('input', Module.keepEarly, true);
if (typeof WebAssembly !== 'object') {
  Module.stop('this browser does not run WebAssembly');
}
// A script that cannot be loaded (missing, refused by the policy, of the
// wrong type) fires its error event on its element, which reaches the
// window only while the event is captured.
window.addEventListener('error', function (event) {
  var element = event.target;
  if (element && element.tagName === 'SCRIPT') {
    Module.stop('its script ' + element.getAttribute('src') + ' could not be loaded');
  } else if (event.message) {
    var file = String(event.filename || '').replace(/^.*\//, '');
    Module.stop((file ? 'its script ' + file + ' failed (' : 'an error (') + event.message + ')');
  }
}, true);
window.addEventListener('unhandledrejection', function (event) {
  Module.stop('an error (' + event.reason + ')');
});
