#include "messageloop.h"

void handleMessage(HWND dialog, MSG& message) {
    if (dialog != nullptr && IsWindow(dialog) && IsDialogMessageW(dialog, &message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int runMessageLoop(HWND dialog) {
    MSG message{};
    BOOL got = 0;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        handleMessage(dialog, message);
    }
    return got == 0 ? static_cast<int>(message.wParam) : 1;
}
