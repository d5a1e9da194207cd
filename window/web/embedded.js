// The first lines of every page's script, ahead of the code emscripten
// makes for the module. The build writes the module's bytes in below, as
// base64 text, and they are handed to emscripten as Module.wasmBinary, the
// module's bytes as its Module object takes them: emscripten then makes
// the module from them and fetches nothing. A page opened from disk could
// fetch no module file, and the page's policy allows no fetch at all, not
// even of a data: URL.
var Module = typeof Module !== 'undefined' ? Module : {};
Module['wasmBinary'] = (function (text) {
  var chars = atob(text);
  var bytes = new Uint8Array(chars.length);
  for (var i = 0; i < chars.length; ++i) {
    bytes[i] = chars.charCodeAt(i);
  }
  return bytes;
})('@MODULE_BASE64@');
