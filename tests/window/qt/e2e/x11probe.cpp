// Small X11 helper for the end-to-end test:
//   x11probe pixel WINDOW X Y   prints the pixel at X,Y of the window as RRGGBB
//   x11probe close WINDOW       asks the window to close, as a window manager
//                               does: a WM_DELETE_WINDOW client message
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage() {
    std::fprintf(stderr, "usage: x11probe pixel WINDOW X Y | x11probe close WINDOW\n");
    return 2;
}

int printPixel(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        std::fprintf(stderr, "x11probe: cannot read pixel %d,%d\n", x, y);
        return 1;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // On a TrueColor visual of depth 24 the pixel value is 0xRRGGBB.
    std::printf("%06lx\n", pixel & 0xFFFFFFUL);
    return 0;
}

int sendClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    if (XSendEvent(display, window, False, NoEventMask, &event) == 0) {
        std::fprintf(stderr, "x11probe: cannot send WM_DELETE_WINDOW\n");
        return 1;
    }
    XSync(display, False);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        return usage();
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x11probe: cannot open display\n");
        return 1;
    }
    const Window window = std::strtoul(argv[2], nullptr, 0);
    int status = 0;
    if (std::strcmp(argv[1], "pixel") == 0 && argc == 5) {
        status = printPixel(display, window, std::atoi(argv[3]), std::atoi(argv[4]));
    } else if (std::strcmp(argv[1], "close") == 0 && argc == 3) {
        status = sendClose(display, window);
    } else {
        status = usage();
    }
    XCloseDisplay(display);
    return status;
}
