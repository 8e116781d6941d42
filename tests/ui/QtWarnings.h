#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <QtTest/QTest>

namespace orvane::test {

// Every window test fails on a Qt warning, critical or fatal message, so that a warning the code
// under test causes is seen rather than scrolled past in the log. Only the offscreen platform's
// notes about window features it does not have (size hints, raising) are dropped: they say
// nothing about the code under test. Call from initTestCase: Qt Test puts its own message
// handler in place when the run starts.
namespace qt_warnings_detail {

inline QtMessageHandler previous = nullptr;

inline bool isOffscreenNote(const QString& message) {
    return message.startsWith(QStringLiteral("This plugin does not support"));
}

inline void handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && isOffscreenNote(message)) return;
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        const QByteArray text = "Qt warning: " + message.toUtf8();
        QTest::qFail(text.constData(), context.file ? context.file : __FILE__,
                     context.file ? context.line : __LINE__);
    }
    if (previous) previous(type, context, message);
}

}  // namespace qt_warnings_detail

inline void failOnQtWarnings() {
    qt_warnings_detail::previous = qInstallMessageHandler(qt_warnings_detail::handler);
}

}  // namespace orvane::test
