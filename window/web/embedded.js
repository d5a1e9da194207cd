// Linked into the page's script ahead of emscripten's own code. The module
// is carried in the script itself (-sSINGLE_FILE=1), as a data: URL; made
// from there, it needs no fetch, which a page opened from disk could not
// make and which the page's policy (connect-src 'none') forbids.
// emscripten would fetch even a data: URL: this hook makes the module from
// the bytes the script carries instead, and a failure aborts, as
// emscripten's own way does.
Module['instantiateWasm'] = function (imports, receiveInstance) {
  WebAssembly.instantiate(getBinary(wasmBinaryFile), imports).then(function (made) {
    receiveInstance(made.instance, made.module);
  }, function (reason) {
    abort(reason);
  });
  return {};
};
