// Test only: a module that aborts as it starts, as one whose start fails
// inside the WebAssembly does. Linked as the page's module is.
#include <cstdlib>

int main() {
    std::abort();
}
