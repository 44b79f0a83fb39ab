// The text field the end-to-end dictations land in: one focused line of text in a window titled
// "murvo e2e field". It reports on stdout, one line each: "ready <window id> <pid>" once shown,
// "text <text>" after every change of its text, "key <name>" for every key it is given
// (modifier keys left out), "selection <start> <length>" after a selection change, and answers
// commands read from stdin, one a line:
//   set <text>              puts text in the field (caret at the end)
//   select <start> <length> selects part of it, as a user would with Shift and the arrows
//   copy <text>             puts text on the clipboard (this program then owns it, like any
//                           program the user copied from)
//   clipboard               answers "clipboard <text>" with the clipboard's text now
//   focus                   raises and activates the window
// Every command is acknowledged with "done <command>". Line breaks inside texts, reported or
// given, are written as "\n", backslashes as "\\".
#include "FieldLines.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

using murvo::e2e::escapedLine;
using murvo::e2e::unescapedLine;

void say(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

class Field : public QLineEdit {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta: case Qt::Key_Super_L:
        case Qt::Key_Super_R: break;
        default:
            say(QStringLiteral("key ") + QKeySequence(event->keyCombination()).toString());
        }
        QLineEdit::keyPressEvent(event);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Field field;
    field.setWindowTitle(QStringLiteral("murvo e2e field"));
    field.setAccessibleName(QStringLiteral("e2e field"));
    field.resize(640, 80);
    QObject::connect(&field, &QLineEdit::textChanged, [](const QString& text) { say("text " + escapedLine(text)); });
    QObject::connect(&field, &QLineEdit::selectionChanged, [&field] {
        say(QStringLiteral("selection %1 %2").arg(field.selectionStart()).arg(field.selectedText().size()));
    });

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            // The test ended: so does the field.
            input.setEnabled(false);
            QApplication::quit();
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const QString command = line.section(QLatin1Char(' '), 0, 0);
            const QString argument = unescapedLine(line.mid(command.size() + 1));
            if (command == QLatin1String("set")) {
                field.setText(argument);
            } else if (command == QLatin1String("select")) {
                const QStringList parts = argument.split(QLatin1Char(' '));
                field.setSelection(parts.value(0).toInt(), parts.value(1).toInt());
            } else if (command == QLatin1String("copy")) {
                QApplication::clipboard()->setText(argument, QClipboard::Clipboard);
            } else if (command == QLatin1String("clipboard")) {
                say(QStringLiteral("clipboard ") + escapedLine(QApplication::clipboard()->text(QClipboard::Clipboard)));
            } else if (command == QLatin1String("focus")) {
                field.raise();
                field.activateWindow();
            }
            say(QStringLiteral("done ") + command);
        }
    });

    field.show();
    field.activateWindow();
    QTimer::singleShot(0, [&] {
        say(QStringLiteral("ready %1 %2").arg(field.winId()).arg(QApplication::applicationPid()));
    });
    return app.exec();
}
