// A small text-field program for the X11 keyboard and insertion tests: it shows one focused
// text field and reports on stdout, one line each, "ready <window id> <pid>", every key it is
// given ("key <name>", modifier keys left out; "combo <name>" with the modifiers held) and its
// text after each change ("text <text>"). Commands on stdin, one a line: "set <text>" puts text
// in the field, "select <start> <length>" selects part of it, "copy <text>" puts text on the
// clipboard (this program then owns it, like any program the user copied from), "primary <text>"
// makes text the PRIMARY selection (as if the user had selected it here), "fullscreen" shows the
// window in full screen.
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

void say(const QString& line) {
    std::fputs(qPrintable(line + '\n'), stdout);
    std::fflush(stdout);
}

class Field : public QLineEdit {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta: case Qt::Key_Super_L:
        case Qt::Key_Super_R: break;
        default:
            say("key " + QKeySequence(event->key()).toString());
            say("combo " + QKeySequence(event->keyCombination()).toString());
        }
        QLineEdit::keyPressEvent(event);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Field field;
    field.setWindowTitle(QStringLiteral("murvo key field"));
    field.resize(400, 80);  // taller than the 50-pixel floor of a front window
    QObject::connect(&field, &QLineEdit::textChanged, [](const QString& text) { say("text " + text); });

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            if (line.startsWith("set ")) {
                field.setText(line.mid(4));
            } else if (line.startsWith("select ")) {
                const QStringList parts = line.mid(7).split(' ');
                field.setSelection(parts.value(0).toInt(), parts.value(1).toInt());
            } else if (line.startsWith("copy ")) {
                QApplication::clipboard()->setText(line.mid(5), QClipboard::Clipboard);
            } else if (line.startsWith("primary ")) {
                QApplication::clipboard()->setText(line.mid(8), QClipboard::Selection);
            } else if (line == "fullscreen") {
                field.showFullScreen();
            }
            say("done " + line.section(' ', 0, 0));
        }
    });

    field.show();
    field.activateWindow();
    QTimer::singleShot(0, [&] {
        say("ready " + QString::number(field.winId()) + " " + QString::number(QApplication::applicationPid()));
    });
    return app.exec();
}
