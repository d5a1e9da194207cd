// Small X11 helper for the end-to-end test:
//   x11probe pixel WINDOW X Y   prints the pixel at X,Y of the window as RRGGBB
//   x11probe close WINDOW       asks the window to close, as a window manager
//                               does: a WM_DELETE_WINDOW client message
//   x11probe title WINDOW PROPERTY
//                               prints the text property (WM_NAME or
//                               _NET_WM_NAME) in UTF-8, decoded from the
//                               encoding the window gave it, as a window
//                               manager or xprop reads it
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage() {
    std::fprintf(stderr, "usage: x11probe pixel WINDOW X Y | x11probe close WINDOW | "
                         "x11probe title WINDOW PROPERTY\n");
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

int printTitle(Display* display, Window window, const char* property) {
    XTextProperty text{};
    if (XGetTextProperty(display, window, &text, XInternAtom(display, property, False)) == 0) {
        std::fprintf(stderr, "x11probe: the window has no %s\n", property);
        return 1;
    }
    char** list = nullptr;
    int count = 0;
    const int status = Xutf8TextPropertyToTextList(display, &text, &list, &count);
    XFree(text.value);
    if (status < Success || count != 1) {
        std::fprintf(stderr, "x11probe: cannot decode %s\n", property);
        if (list != nullptr) {
            XFreeStringList(list);
        }
        return 1;
    }
    std::printf("%s\n", list[0]);
    XFreeStringList(list);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // Xlib converts text properties through the locale: one with UTF-8.
    std::setlocale(LC_ALL, "C.UTF-8");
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
    } else if (std::strcmp(argv[1], "title") == 0 && argc == 4) {
        status = printTitle(display, window, argv[3]);
    } else {
        status = usage();
    }
    XCloseDisplay(display);
    return status;
}
