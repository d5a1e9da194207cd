#include "platformstart.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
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

// From Qt 6.5 on, every failure of the X11 plugin comes with the advice that
// it needs libxcb-cursor0 to load. Where the plugin loaded and then could
// not connect to the display, that advice is no reason: it is left out.
bool adviceForALoadedPlugin(const HeldMessage& message, const std::vector<HeldMessage>& all) {
    if (message.category != "qt.qpa.plugin" ||
        !message.text.startsWith(QLatin1String("From 6.5.0, xcb-cursor0"))) {
        return false;
    }
    return std::any_of(all.begin(), all.end(), [](const HeldMessage& m) {
        return m.text.startsWith(QLatin1String("could not connect to display"));
    });
}

// The platform plugin a message says Qt could not find, or an empty string.
QString missingPlugin(const HeldMessage& message) {
    static const QString kNotFound = QStringLiteral("Could not find the Qt platform plugin \"");
    if (message.category != "qt.qpa.plugin" || !message.text.startsWith(kNotFound)) {
        return {};
    }
    const QString rest = message.text.mid(kNotFound.size());
    return rest.left(rest.indexOf(QLatin1Char('"')));
}

// What to do about a missing plugin: the Debian package that has it, and
// for Wayland, the X11 platform that the program can take instead.
QString adviceFor(const QString& plugin) {
    if (plugin == QLatin1String("wayland")) {
        return QStringLiteral("install qt6-wayland or set QT_QPA_PLATFORM=xcb");
    }
    if (plugin == QLatin1String("xcb")) {
        return QStringLiteral("install qt6-qpa-plugins");
    }
    return {};
}

[[noreturn]] void reportNoDisplay() {
    QStringList reasons;
    QStringList advice;
    for (const HeldMessage& message : held) {
        if (addsAReason(message) && !adviceForALoadedPlugin(message, held)) {
            reasons << message.text.trimmed();
        }
        const QString toDo = adviceFor(missingPlugin(message));
        if (!toDo.isEmpty() && !advice.contains(toDo)) {
            advice << toDo;
        }
    }
    // A display may well be there: what is missing then is the plugin.
    const bool pluginMissing = std::any_of(
        held.begin(), held.end(), [](const HeldMessage& m) { return !missingPlugin(m).isEmpty(); });
    QByteArray line =
        pluginMissing ? "szegmens: cannot open the window: no Qt platform plugin for that display"
                      : "szegmens: cannot open the window: no display";
    if (!reasons.isEmpty()) {
        line += " (" + reasons.join(QStringLiteral("; ")).toLocal8Bit() + ")";
    }
    if (!advice.isEmpty()) {
        line += "; " + advice.join(QStringLiteral("; ")).toLocal8Bit();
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
