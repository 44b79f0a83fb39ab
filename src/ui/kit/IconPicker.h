#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace murvo {

// The symbols a category can take, in the order the picker's grid shows them (six a row).
struct IconPicker {
    static const QStringList& symbols();
    static constexpr int columns = 6;
};

// Turns a filled symbol name ("star.fill") into its outline ("star") when that symbol exists;
// any other name stays as it is. Each name is looked up once and remembered. Main thread only.
class OutlineSymbolNames {
public:
    using Exists = std::function<bool(const QString& name)>;
    explicit OutlineSymbolNames(Exists exists) : exists_(std::move(exists)) {}

    QString operator()(const QString& name);
    int lookups() const { return lookups_; }

private:
    Exists exists_;
    QHash<QString, QString> cache_;
    int lookups_ = 0;
};

// The program's outline names, over the symbols it can draw.
QString outlineSymbolName(const QString& name);

}  // namespace murvo
