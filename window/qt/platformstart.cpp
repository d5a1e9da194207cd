#include "platformstart.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// A message with copies of its context, which may not outlive the call.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

std::mutex heldMutex;
std::vector<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;
bool holding = false;

// The loader says at info level that it found a plugin that then failed;
// the plugin has given its own reason by then, so that line adds nothing.
bool addsAReason(const HeldMessage& message) {
    return !(message.type == QtInfoMsg && message.category == "qt.qpa.plugin");
}

[[noreturn]] void reportNoDisplay() {
    QStringList reasons;
    for (const HeldMessage& message : held) {
        if (addsAReason(message)) {
            reasons << message.text.trimmed();
        }
    }
    QByteArray line = "szegmens: cannot open the window: no display";
    if (!reasons.isEmpty()) {
        line += " (" + reasons.join(QStringLiteral("; ")).toLocal8Bit() + ")";
    }
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
    // The application is half built: leave without running its destructors.
    std::_Exit(EXIT_FAILURE);
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::lock_guard<std::mutex> lock(heldMutex);
    if (!holding) {
        previousHandler(type, context, text);
        return;
    }
    // The only fatal message while Qt starts is the one for a platform that
    // could not start; the reinstall advice it carries is dropped.
    if (type == QtFatalMsg) {
        reportNoDisplay();
    }
    held.push_back({type, context.file, context.line, context.function, context.category, text});
}

} // namespace

PlatformStart::PlatformStart() {
    std::lock_guard<std::mutex> lock(heldMutex);
    holding = true;
    previousHandler = qInstallMessageHandler(holdMessage);
}

PlatformStart::~PlatformStart() {
    succeeded();
}

void PlatformStart::succeeded() {
    std::lock_guard<std::mutex> lock(heldMutex);
    if (!holding) {
        return;
    }
    holding = false;
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(
            message.file.isNull() ? nullptr : message.file.constData(), message.line,
            message.function.isNull() ? nullptr : message.function.constData(),
            message.category.isNull() ? nullptr : message.category.constData());
        previousHandler(message.type, context, message.text);
    }
    held.clear();
}
