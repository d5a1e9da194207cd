// Test only: a page's script that rejects a promise as it starts, with
// nothing to catch it, as a start that fails in a promise would.
Promise.reject(new Error('a test script whose promise nothing catches'));
