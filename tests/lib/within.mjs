// A deadline for the node tests (the page's in the browsers and
// tools/serve's): a promise that does not settle in time fails the test
// with what it was waiting for.

// Waits for `promise`, failing after `ms` with `what`.
export function within(ms, what, promise) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${ms} ms: ${what}`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}
