/*
 * Feeds the home page with its greeting, shortcut, usage figures and activity grid. The view model
 * it is given holds the statistics; `reload` has them loaded for the current account, and
 * notifications about saved records or a finished backfill call it again. Texts are computed when
 * read, so most events just emit `changed`. A one-shot timer re-arms itself each hour to keep the
 * greeting current and to move the grid on when the date changes.
 */
#include "ui/main/HomePageModel.h"

#include "data/SettingsKeys.h"
#include "input/KeyShortcut.h"
#include "pipeline/SpeechLanguage.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/main/HomeViewModel.h"

#include <algorithm>
#include <cmath>

namespace murvo {

namespace {

NotificationCenter& centerOf(const HomePageModel::Services& services) {
    return services.center ? *services.center : NotificationCenter::defaultCenter();
}

QVariantList segmentList(const std::vector<HomePageModel::Segment>& segments) {
    QVariantList list;
    for (const auto& segment : segments)
        list.append(QVariantMap{{QStringLiteral("text"), segment.text}, {QStringLiteral("isUnit"), segment.isUnit}});
    return list;
}

}  // namespace

// The grid is built from the clock in `services_`, so that member has to be initialised before
// `grid_`. `home` is held by reference and must outlive this object.
HomePageModel::HomePageModel(HomeViewModel& home, Services services, QObject* parent)
    : QObject(parent), home_(home), services_(std::move(services)), grid_(*services_.clock, home.calendar()) {
    Q_ASSERT(services_.defaults && services_.clock);
    if (services_.bundle) grid_.setBundle(services_.bundle);
    grid_.setLocale(QLocale(SpeechLanguage::interfaceLocale(readSpeechLanguage(*services_.defaults))));
    home_.feed(grid_);
    connect(&home_, &HomeViewModel::statsChanged, this, &HomePageModel::changed);
    for (const char* name : {notifications::dictationRecordSaved, notifications::usageBackfillDidComplete})
        centerOf(services_).observe(QString::fromLatin1(name), this, [this](const Notification&) { reload(); });
    // The greeting carries the user's name.
    centerOf(services_).observe(QString::fromLatin1(notifications::authStateDidChange), this,
                                [this](const Notification&) { emit changed(); });
    // Both keys change what the page shows: the shortcut's parts, or the language of its dates.
    // Setting the grid's locale also rebuilds the grid.
    connect(services_.defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(keys::globalHotkeyShortcut) || key == QLatin1String(keys::speechLanguage)) {
            grid_.setLocale(QLocale(SpeechLanguage::interfaceLocale(readSpeechLanguage(*services_.defaults))));
            emit changed();
        }
    });
    reload();
    // Remembers the day now on screen, so the first tick reloads only if the date has moved on
    // since.
    shownDate_ = home_.calendar().dateOf(services_.clock->wallNow());
    scheduleHourTick();
}

HomePageModel::~HomePageModel() = default;

void HomePageModel::scheduleHourTick() {
    // A second past the next full hour: the greeting changes on the hour, the day at midnight.
    const QDateTime now = services_.clock->wallNow().toLocalTime();
    const QDateTime hour(now.date(), QTime(now.time().hour(), 0), now.timeSpec());
    // At 14:20:00 this waits 2,400,000 ms to 15:00 plus 1,000 ms. The lower limit keeps the timer
    // from firing at once, again and again, should the difference come out negative.
    const qint64 wait = std::max<qint64>(1000, now.msecsTo(hour.addSecs(3600)) + 1000);
    hourTimer_ = services_.clock->singleShot(std::chrono::milliseconds(wait), [this] { hourTick(); });
}

// The date is checked in the statistics' time zone, while the greeting uses the local hour.
// `changed` goes out on each tick because the greeting may differ even on the same day.
void HomePageModel::hourTick() {
    const QDate today = home_.calendar().dateOf(services_.clock->wallNow());
    if (today != shownDate_) {
        shownDate_ = today;
        // The grid's columns are tied to the date, so they are rebuilt for the new day before the
        // statistics are loaded again.
        grid_.refresh();
        reload();
    }
    emit changed();
    scheduleHourTick();
}

// Without a data context there is nothing to load from, and the figures stay as they are.
void HomePageModel::reload() {
    if (!services_.context) return;
    const AccountSnapshot account = services_.account ? services_.account() : AccountSnapshot();
    home_.load(*services_.context, account.userEmail, *services_.defaults);
}

QString HomePageModel::text(const QString& key) const {
    return (services_.bundle ? services_.bundle() : uiLocalizationBundle()).text(key);
}

// The hours 0 to 4 fall through to the evening word along with 18 to 23.
QString HomePageModel::greetingWord(int hour) {
    if (hour >= 5 && hour <= 11) return QStringLiteral("早安");
    if (hour >= 12 && hour <= 17) return QStringLiteral("午安");
    return QStringLiteral("晚安");
}

QString HomePageModel::greeting() const {
    const QString word = greetingWord(services_.clock->wallNow().toLocalTime().time().hour());
    const AccountSnapshot account = services_.account ? services_.account() : AccountSnapshot();
    const QString name = account.userName.value_or(QString());
    if (name.isEmpty()) return text(word);
    // The greeting with a name is a text key of its own, so a translation can place the name where
    // its language wants it.
    return text(word + QStringLiteral("，%1")).arg(name);
}

QStringList HomePageModel::hotkeyParts() const {
    return KeyShortcut::load(QString::fromLatin1(keys::globalHotkeyShortcut), KeyShortcut::recordingDefault(),
                             *services_.defaults, centerOf(services_))
        .displayParts();
}

// Below one minute a decimal is kept, so 0.5 reads "0.5 min". From there on fractions are cut:
// 59.9 gives "59 min", 60 gives "1 hr" without a minutes part, and 125.7 gives "2 hr 5 min".
std::vector<HomePageModel::Segment> HomePageModel::durationSegments(double minutes) {
    if (minutes < 1) return {{QString::asprintf("%.1f", minutes), false}, {QStringLiteral("min"), true}};
    const qint64 n = static_cast<qint64>(minutes);
    if (n > 59) {
        std::vector<Segment> segments{{QString::number(n / 60), false}, {QStringLiteral("hr"), true}};
        if (n % 60 != 0) {
            segments.push_back({QString::number(n % 60), false});
            segments.push_back({QStringLiteral("min"), true});
        }
        return segments;
    }
    return {{QString::number(n), false}, {QStringLiteral("min"), true}};
}

// Up to 9,999 the count is written in full in the locale's style; from 10,000 it is cut to whole
// thousands, so 12,999 reads "12K".
std::vector<HomePageModel::Segment> HomePageModel::countSegments(qint64 count, const QLocale& locale) {
    QString number;
    if (count < 10000) {
        number = locale.toString(count);
        if (number.isEmpty()) number = QString::number(count);
    } else {
        number = QString::number(count / 1000) + QLatin1Char('K');
    }
    return {{number, false}, {QStringLiteral("字"), true}};
}

// The time the characters would take at 40 a minute, less the time spoken, in minutes. 400
// characters spoken in 120 seconds give 600 - 120 = 480 seconds, or 8 minutes; a slower speaker
// gets 0, not a negative saving.
double HomePageModel::savedMinutes(qint64 characters, double seconds) {
    return std::max(static_cast<double>(characters) / 40.0 * 60.0 - seconds, 0.0) / 60.0;
}

// The saved time is based on `spokenCharacters`, not on the total shown as the character count.
// The speed loses its fraction before it is formatted.
std::vector<HomePageModel::Stat> HomePageModel::stats() const {
    const qint64 characters = home_.totalCharacters();
    const double seconds = home_.totalSeconds();
    const auto speed = static_cast<qint64>(std::trunc(home_.averageSpeed()));
    QString speedText = services_.locale.toString(speed);
    if (speedText.isEmpty()) speedText = QString::number(speed);
    return {
        {QStringLiteral("總口述時間"), QStringLiteral("clock"), durationSegments(seconds / 60.0)},
        {QStringLiteral("口述字數"), QStringLiteral("mic"), countSegments(characters, services_.locale)},
        {QStringLiteral("節省時間"), QStringLiteral("hourglass"),
         durationSegments(savedMinutes(home_.spokenCharacters(), seconds))},
        {QStringLiteral("平均口述速度"), QStringLiteral("bolt"), {{speedText, false}, {QStringLiteral("字/分"), true}}},
    };
}

QVariantList HomePageModel::statList() const {
    QVariantList list;
    for (const Stat& stat : stats())
        list.append(QVariantMap{{QStringLiteral("title"), stat.title},
                                {QStringLiteral("icon"), stat.icon},
                                {QStringLiteral("segments"), segmentList(stat.segments)}});
    return list;
}

// Matching by prefix covers regional and script variants such as "zh-Hant" as well.
QString HomePageModel::startDateText(const QDate& date, const QString& interfaceLocale) {
    const QLocale locale(interfaceLocale);
    if (interfaceLocale.startsWith(QLatin1String("zh")) || interfaceLocale.startsWith(QLatin1String("ja")))
        return locale.toString(date, QStringLiteral("yyyy年M月d日"));
    if (interfaceLocale.startsWith(QLatin1String("ko"))) return locale.toString(date, QStringLiteral("yyyy년 M월 d일"));
    return locale.toString(date, QStringLiteral("MMM d, yyyy"));
}

// Empty while the statistics have no start date. The language is read from the settings on each
// call, so a language change shows at the next read.
QString HomePageModel::statsStartText() const {
    const auto start = home_.statsStartDate();
    if (!start) return {};
    const QString language = readSpeechLanguage(*services_.defaults);
    const QString date = startDateText(start->date(), SpeechLanguage::interfaceLocale(language));
    return text(QStringLiteral("統計自 %1 起算")).arg(date);
}

}  // namespace murvo
