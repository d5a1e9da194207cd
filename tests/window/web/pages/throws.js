// Test only: a page's script that fails as it is run, as a damaged or
// wrongly built szegmens.js would.
throw new Error('a test script that fails as it runs');
