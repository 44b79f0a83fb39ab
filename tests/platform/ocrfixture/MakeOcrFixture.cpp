// Draws the window picture the text-recognition test reads: a plain application window with a
// title bar and lines of Traditional Chinese and English. Writes <out>.png and <out>.txt (the
// text as drawn, one line each). Run through scripts/make-ocr-fixture.
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

// Exits with 2 when an argument is missing, 1 when the font or an output file fails, and 0 once
// both files are written. The application object comes first: fonts and text drawing need it, and
// it takes Qt's own options out of argc and argv before the count is checked.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FONT_FILE OUT_BASENAME\n", argv[0]);
        return 2;
    }
    const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    if (id < 0) {
        std::fprintf(stderr, "cannot load font %s\n", argv[1]);
        return 1;
    }
    // A font file without a family name gives an empty string here, not an out-of-range access.
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
    const QString out = QString::fromLocal8Bit(argv[2]);

    const QString title = QStringLiteral("筆記 — notes.txt");
    const QStringList lines = {
        QStringLiteral("會議記錄 Meeting Notes"),
        QStringLiteral("請在星期五前寄出報告。"),
        QStringLiteral("Please send the report by Friday."),
        QStringLiteral("專案進度：設計完成，測試進行中"),
        QStringLiteral("Next review on January 15 at 10:30"),
        QStringLiteral("謝謝大家的幫忙！"),
    };

    // Six body lines fit: the first box starts at 56, the last at 56 + 5 * 44 = 276 and ends at
    // 306, inside the height of 330. A seventh would end at 350 and be cut off.
    QImage image(640, 330, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(family);
    // Pixels rather than points, so the screen's resolution doesn't change the picture.
    font.setPixelSize(20);
    painter.setFont(font);
    // Title bar.
    painter.fillRect(QRect(0, 0, 640, 36), QColor(0xee, 0xee, 0xee));
    painter.setPen(QColor(0x22, 0x22, 0x22));
    painter.drawText(QRect(16, 0, 608, 36), Qt::AlignVCenter | Qt::AlignLeft, title);
    painter.setPen(QColor(0xcc, 0xcc, 0xcc));
    painter.drawLine(0, 36, 640, 36);
    // Body.
    painter.setPen(Qt::black);
    int y = 56;
    for (const QString& line : lines) {
        painter.drawText(QRect(24, y, 600, 30), Qt::AlignVCenter | Qt::AlignLeft, line);
        y += 44;
    }
    // Painting ends before the image is saved.
    painter.end();

    if (!image.save(out + QStringLiteral(".png"))) return 1;
    QFile text(out + QStringLiteral(".txt"));
    if (!text.open(QIODevice::WriteOnly)) return 1;
    text.write((QStringList{title} + lines).join(QLatin1Char('\n')).toUtf8() + '\n');
    return 0;
}
