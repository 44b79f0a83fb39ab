#pragma once

#include "data/DictationRecord.h"
#include "data/UiLocalization.h"

#include <QAbstractListModel>
#include <QDate>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace murvo {

class AudioWaveformView;
class Clock;
class HistoryViewModel;
class ModelContext;
class NotificationCenter;
class TextPasteboard;
class Timer;
class UserDefaults;

// The history page's cards: one row per loaded record, arranged in day sections (today,
// yesterday, then by date, newest first), each card with its texts, its place in its section,
// whether it is expanded, its share of the view model's playback and re-recognition state and
// its copy confirmation. The page's actions come in here and go on to the view model with the
// main context.
//
// Main thread only. Lives as long as its view model; the page state that should start over on
// every visit (the expanded card) starts over in pageShown().
class HistoryListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int retentionDays READ retentionDays WRITE setRetentionDays NOTIFY retentionDaysChanged)
    Q_PROPERTY(QString expandedKey READ expandedKey NOTIFY expandedKeyChanged)

public:
    enum Role {
        RecordKeyRole = Qt::UserRole + 1,
        TimeTextRole,
        TextRole,
        MetaTextRole,
        DayLabelRole,
        PositionRole,
        IsExpandedRole,
        IsCurrentRole,
        IsPlayingRole,
        ProgressRole,
        CurrentTimeRole,
        IsRetranscribingRole,
        IsCopiedRole,
        HasWaveformRole,
    };

    struct Services {
        // The store's main context that every operation of the page uses; with none the page
        // shows what the view model holds and its actions do nothing.
        ModelContext* context = nullptr;
        TextPasteboard* pasteboard = nullptr;
        Clock* clock = nullptr;
        UserDefaults* defaults = nullptr;
        NotificationCenter* notifications = nullptr;
        // The interface locale ("zh-TW", "en-US") and the texts of the interface language;
        // without them "zh-TW" and the texts as written.
        std::function<QString()> interfaceLocale;
        std::function<LocalizationBundle()> bundle;
    };

    static constexpr int waveformBars = 150;
    static constexpr std::chrono::milliseconds copyConfirmation{2000};

    HistoryListModel(HistoryViewModel& viewModel, Services services, QObject* parent = nullptr);
    ~HistoryListModel() override;

    // One card as laid out: its record, the title of its day section and its place in it.
    struct Card {
        Ptr<DictationRecord> record;
        QString dayLabel;
        QString position;
    };
    struct DayTexts {
        QDate today;
        QString todayLabel;
        QString yesterdayLabel;
        QString locale;
    };
    // The cards of `records` (newest first) in section order; records keep their order
    // within a section.
    static std::vector<Card> arrange(const std::vector<Ptr<DictationRecord>>& records, const DayTexts& texts);
    static QString dayLabel(const QDateTime& timestamp, const DayTexts& texts);
    // "12月3日" in Chinese and Japanese, "12월 3일" in Korean, "Dec 3" in English, the
    // locale's day and short month otherwise.
    static QString monthDayText(const QDate& date, const QString& locale);
    // "only" for a lone card, else "first", "middle" or "last".
    static QString positionName(int index, int count);
    // "12秒・85字": whole seconds, rounded.
    static QString metaText(double durationSeconds, qint64 characterCount, const LocalizationBundle& bundle);
    static QString recordKey(const PersistentIdentifier& id);
    // The card's text: the polished text, else the transcript, else for a failed dictation a
    // line saying its recording can be processed again.
    QString cardText(const DictationRecord& record) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<Card>& cards() const { return cards_; }
    int retentionDays() const;
    void setRetentionDays(int days);
    QString expandedKey() const { return expandedKey_; }

    // The page came into view: the first page again, no card expanded, and new dictations
    // listed as they are saved.
    Q_INVOKABLE void pageShown();
    // The page went away: no pending search, no playback, an empty search.
    Q_INVOKABLE void pageHidden();
    // The search field changed: the list follows once the typing rests.
    Q_INVOKABLE void setSearch(const QString& text);
    // A card came into view; the last loaded record asks for the next page (on a later turn).
    Q_INVOKABLE void cardShown(int row);
    // Expands a collapsed card (collapsing the other one) or collapses an expanded one, which
    // also stops playback.
    Q_INVOKABLE void toggleExpanded(int row);
    Q_INVOKABLE void togglePlay(int row);
    // Starts the card's recording first when it is not the one loaded.
    Q_INVOKABLE void seek(int row, double fraction);
    Q_INVOKABLE void retranscribe(int row);
    Q_INVOKABLE void deleteRecord(int row);
    Q_INVOKABLE void deleteAll();
    // Puts the card's text on the clipboard and shows the confirmation for two seconds.
    Q_INVOKABLE void copy(int row);
    // The card's compact player, made on first use with its bars loading in the background;
    // null for a record without kept audio.
    Q_INVOKABLE QObject* waveform(int row);

signals:
    void retentionDaysChanged();
    void expandedKeyChanged();

private:
    const Card* cardAt(int row) const;
    int rowOf(const QString& key) const;
    void rebuild();
    void refreshRows(const QList<int>& roles);
    void refreshKeys(const QStringList& keys, const QList<int>& roles);
    void playbackChanged();
    void setExpandedKey(const QString& key);
    void clearCopied(const QString& key);
    DayTexts dayTexts() const;
    LocalizationBundle bundle() const;

    HistoryViewModel& viewModel_;
    Services services_;
    std::vector<Card> cards_;
    // Row of each card by record key, for the updates that name one record.
    QHash<QString, int> rows_;
    QString expandedKey_;
    // Key of the record the playback roles were last shown for.
    QString shownCurrentKey_;
    QString shownRetranscribingKey_;
    // Cards showing the copy confirmation. Each copy schedules its own reset, and an earlier
    // reset still ends the confirmation at its time.
    QSet<QString> copied_;
    std::list<std::unique_ptr<Timer>> copyTimers_;
    QHash<QString, QPointer<AudioWaveformView>> waveforms_;
    QMetaObject::Connection savedObserver_;
};

}  // namespace murvo
