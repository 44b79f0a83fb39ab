#pragma once

#include "data/UiLocalization.h"
#include "platform/Clock.h"
#include "ui/main/AccountSnapshot.h"
#include "ui/main/ActivityGridModel.h"

#include <QDate>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace murvo {

class Clock;
class HomeViewModel;
class ModelContext;
class NotificationCenter;
class UserDefaults;

// The home page while it is shown: the greeting, the dictation hotkey, the four statistic tiles
// and the activity grid over the window's HomeViewModel. It loads the figures when made and
// again whenever a dictation is saved or the usage backfill completes; on the hour it greets
// anew, and when the day changes the grid and figures move to the new day.
class HomePageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString greeting READ greeting NOTIFY changed)
    Q_PROPERTY(QStringList hotkeyParts READ hotkeyParts NOTIFY changed)
    // [{title, icon, segments: [{text, isUnit}]}] in tile order; titles are text keys.
    Q_PROPERTY(QVariantList stats READ statList NOTIFY changed)
    // "統計自 … 起算", or empty.
    Q_PROPERTY(QString statsStartText READ statsStartText NOTIFY changed)
    Q_PROPERTY(QObject* grid READ grid CONSTANT)

public:
    struct Segment {
        QString text;
        bool isUnit = false;
        friend bool operator==(const Segment&, const Segment&) = default;
    };
    struct Stat {
        QString title;
        QString icon;
        std::vector<Segment> segments;
    };
    struct Services {
        ModelContext* context = nullptr;             // none: the figures stay empty
        UserDefaults* defaults = nullptr;            // required
        Clock* clock = nullptr;                      // required
        NotificationCenter* center = nullptr;        // none: the program's centre
        std::function<AccountSnapshot()> account;    // none: signed out
        std::function<LocalizationBundle()> bundle;  // none: uiLocalizationBundle()
        QLocale locale;                              // numbers of the tiles
    };

    HomePageModel(HomeViewModel& home, Services services, QObject* parent = nullptr);
    ~HomePageModel() override;

    void reload();

    QString greeting() const;
    QStringList hotkeyParts() const;
    std::vector<Stat> stats() const;
    QVariantList statList() const;
    QString statsStartText() const;
    QObject* grid() { return &grid_; }

    // The greeting word for an hour of the day (0…23).
    static QString greetingWord(int hour);
    // "0.5 min", "1 hr 30 min", ... of a number of minutes.
    static std::vector<Segment> durationSegments(double minutes);
    // "9,999 字", "10K 字".
    static std::vector<Segment> countSegments(qint64 count, const QLocale& locale);
    // Minutes saved against typing at 40 characters a minute, never below zero.
    static double savedMinutes(qint64 characters, double seconds);
    // Year, abbreviated month and day in an interface locale ("zh-Hant-TW", "en", ...).
    static QString startDateText(const QDate& date, const QString& interfaceLocale);

signals:
    void changed();

private:
    QString text(const QString& key) const;
    void scheduleHourTick();
    void hourTick();

    HomeViewModel& home_;
    Services services_;
    ActivityGridModel grid_;
    QDate shownDate_;
    std::unique_ptr<Timer> hourTimer_;
};

}  // namespace murvo
