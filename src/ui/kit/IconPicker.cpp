/*
 * Supplies the fixed list of symbol names to pick from, and finds outline names by cutting ".fill"
 * and asking a supplied check whether the shorter name exists. outlineSymbolName keeps a single
 * OutlineSymbolNames, with SymbolImageProvider::hasSymbol as its check, so its callers share one
 * cache that lasts until the program exits.
 */
#include "ui/kit/IconPicker.h"

#include "ui/kit/SymbolImageProvider.h"

namespace murvo {

const QStringList& IconPicker::symbols() {
    // Built on the first call and then shared by reference. The order is the grid order, so
    // inserting a name moves each later one by a cell; the 59 names fill nine rows of six and
    // leave five in the tenth.
    static const QStringList names{
        QStringLiteral("person.fill"),        QStringLiteral("person.2.fill"),       QStringLiteral("figure.stand"),
        QStringLiteral("tag.fill"),           QStringLiteral("bag.fill"),            QStringLiteral("cart.fill"),
        QStringLiteral("storefront.fill"),    QStringLiteral("briefcase.fill"),      QStringLiteral("banknote.fill"),
        QStringLiteral("creditcard.fill"),    QStringLiteral("chart.bar.fill"),      QStringLiteral("wrench.fill"),
        QStringLiteral("gearshape.fill"),     QStringLiteral("cpu"),                 QStringLiteral("desktopcomputer"),
        QStringLiteral("keyboard"),           QStringLiteral("terminal.fill"),       QStringLiteral("hammer.fill"),
        QStringLiteral("map.fill"),           QStringLiteral("building.2.fill"),     QStringLiteral("globe.americas.fill"),
        QStringLiteral("house.fill"),         QStringLiteral("airplane"),            QStringLiteral("car.fill"),
        QStringLiteral("book.fill"),          QStringLiteral("doc.text.fill"),       QStringLiteral("graduationcap.fill"),
        QStringLiteral("pencil"),             QStringLiteral("newspaper.fill"),      QStringLiteral("text.quote"),
        QStringLiteral("music.note"),         QStringLiteral("film"),                QStringLiteral("gamecontroller.fill"),
        QStringLiteral("camera.fill"),        QStringLiteral("paintbrush.fill"),     QStringLiteral("photo.fill"),
        QStringLiteral("heart.fill"),         QStringLiteral("star.fill"),           QStringLiteral("flag.fill"),
        QStringLiteral("fork.knife"),         QStringLiteral("cup.and.saucer.fill"), QStringLiteral("leaf.fill"),
        QStringLiteral("bubble.left.fill"),   QStringLiteral("envelope.fill"),       QStringLiteral("phone.fill"),
        QStringLiteral("bell.fill"),          QStringLiteral("megaphone.fill"),      QStringLiteral("folder.fill"),
        QStringLiteral("folder"),             QStringLiteral("tray.full.fill"),      QStringLiteral("archivebox.fill"),
        QStringLiteral("pin.fill"),           QStringLiteral("bookmark.fill"),       QStringLiteral("bolt.fill"),
        QStringLiteral("flame.fill"),         QStringLiteral("sparkles"),            QStringLiteral("lightbulb.fill"),
        QStringLiteral("lock.fill"),          QStringLiteral("key.fill"),
    };
    return names;
}

// The cache is asked first, so a name is worked out once, whatever the answer was. "star.fill"
// becomes "star" if the check accepts "star"; otherwise "star.fill" itself is returned.
QString OutlineSymbolNames::operator()(const QString& name) {
    if (auto found = cache_.constFind(name); found != cache_.constEnd()) return *found;
    QString result = name;
    static const QString suffix = QStringLiteral(".fill");
    if (name.endsWith(suffix)) {
        const QString candidate = name.chopped(suffix.size());
        ++lookups_;
        // A bare ".fill" leaves nothing to look up, and calling an empty std::function would
        // throw; both keep the name as it is.
        if (!candidate.isEmpty() && exists_ && exists_(candidate)) result = candidate;
    }
    // Unchanged names are remembered too, so a symbol that starts to exist later is not noticed
    // for a name already asked.
    cache_.insert(name, result);
    return result;
}

QString outlineSymbolName(const QString& name) {
    static OutlineSymbolNames names(SymbolImageProvider::hasSymbol);
    return names(name);
}

}  // namespace murvo
