#pragma once

// The text-field program of the X11 input tests (keyfield/KeyFieldMain.cpp), driven over its
// standard input and output.
#include "TestSupport.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>

namespace murvo::test {

class TextFieldProgram {
public:
    ~TextFieldProgram() {
        process.kill();
        process.waitForFinished(3000);
    }

    bool start() {
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
            while (process.canReadLine()) {
                const QString line = QString::fromUtf8(process.readLine()).chopped(1);
                if (line.startsWith("ready ")) {
                    windowId = line.section(' ', 1, 1).toULongLong();
                    pid = line.section(' ', 2, 2).toInt();
                } else if (line.startsWith("text ")) {
                    text = line.mid(5);
                    events << line;
                } else if (line.startsWith("combo ")) {
                    combos << line.mid(6);
                    events << line;
                } else if (line.startsWith("done ")) {
                    ++done;
                }
            }
        });
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(MURVO_KEYFIELD), {});
        return test::spinUntil([this] { return windowId != 0; }, std::chrono::seconds(10));
    }

    // Sends one command and waits until the program has carried it out.
    bool command(const QString& line) {
        const int before = done;
        process.write((line + '\n').toUtf8());
        return test::spinUntil([&] { return done > before; }, std::chrono::seconds(5));
    }

    QProcess process;
    std::uint64_t windowId = 0;
    std::int32_t pid = 0;
    QString text;
    QStringList combos;
    // "text …" and "combo …" lines in the order they came.
    QStringList events;
    int done = 0;
};

}  // namespace murvo::test
