// A small text-field program for the X11 keyboard tests: it shows one focused text field and
// reports on stdout, one line each, "ready <window id>", every key it is given ("key <name>",
// modifier keys left out) and its text after each change ("text <text>").
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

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
        default: say("key " + QKeySequence(event->key()).toString());
        }
        QLineEdit::keyPressEvent(event);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Field field;
    field.setWindowTitle(QStringLiteral("murvo key field"));
    field.resize(400, 40);
    QObject::connect(&field, &QLineEdit::textChanged, [](const QString& text) { say("text " + text); });
    field.show();
    field.activateWindow();
    QTimer::singleShot(0, [&] { say("ready " + QString::number(field.winId())); });
    return app.exec();
}
