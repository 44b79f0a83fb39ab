/*
 * Builds the localized secure-input texts and runs one floating alert window at a time. A first
 * show() stores the content, makes and places the window and starts a repeating timer; later calls
 * refresh that window when their inputs differ. Both show() and the timer start asynchronous
 * screen queries, which share an in-flight flag so that they don't overlap and a window generation
 * that exposes late answers. dismiss() stops the timer, ends the generation and retires the
 * window.
 */
#include "indicator/SecureInputAlertPanel.h"

#include "data/UiLocalization.h"
#include "platform/BundleInfo.h"

#include <QJsonValue>
#include <QPointer>

namespace murvo {

QString secureInputMessage(const QString& appName, bool prolonged, SecureInputCulpritKind kind) {
    const LocalizationBundle bundle = uiLocalizationBundle();
    switch (kind) {
    case SecureInputCulpritKind::knownApp: {
        QString text = bundle.text("「%1」正在使用安全鍵盤輸入，關閉它的密碼視窗即可恢復").arg(appName);
        if (prolonged) text += QLatin1Char('\n') + bundle.text("請把游標點離密碼欄，或重啟該 App。");
        return text;
    }
    case SecureInputCulpritKind::loginWindow:
        return bundle.text("登入視窗佔著安全鍵盤輸入，快捷鍵暫時失效。鎖定螢幕再解鎖即可恢復；還是不行就登出再登入。");
    case SecureInputCulpritKind::staleLock:
        return bundle.text("佔用者已結束，系統殘留鎖，請鎖定螢幕再解鎖；還在就登出再登入。");
    // Shares the general guidance after the switch, because no program can be named here.
    case SecureInputCulpritKind::unknown:
        break;
    }
    return bundle.text(
        "有 App 正在背景使用安全鍵盤輸入（系統無法正確指名）。依序試試：① 關掉 Chrome 等瀏覽器裡有密碼欄的分頁，或密碼管理器的填入框 ② 結束瀏覽器再重新打開 ③ 鎖定螢幕後重新解鎖。");
}

QString appDisplayName() {
    const QJsonValue name = bundleInfo().value(QStringLiteral("CFBundleDisplayName"));
    // A missing key yields an undefined value, not a string, so it takes the fallback as well.
    return name.isString() ? name.toString() : QStringLiteral("Murvo Voice");
}

SecureInputAlertPanel::SecureInputAlertPanel(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    Q_ASSERT(services_.clock && services_.screens && services_.makeWindow);
}

SecureInputAlertPanel::~SecureInputAlertPanel() = default;

QString SecureInputAlertPanel::message() const { return secureInputMessage(appName_, prolonged_, kind_); }
QString SecureInputAlertPanel::title() const { return uiText("快捷鍵暫時失效"); }
QString SecureInputAlertPanel::goLabel() const { return uiText("前往處理"); }

void SecureInputAlertPanel::setContent(const QString& appName, SecureInputCulpritKind kind, bool prolonged) {
    appName_ = appName;
    kind_ = kind;
    prolonged_ = prolonged;
    ++contentBuilds_;
    emit contentChanged();
}

// Safe to call on each poll: an unchanged key skips the content rebuild and the resize. The key
// joins all three inputs, so the same program turning prolonged counts as new content and gains
// its second line.
void SecureInputAlertPanel::show(const QString& appName, SecureInputCulpritKind kind, bool prolonged) {
    if (dismissedThisEpisode) return;
    const QString key = appName + QLatin1Char('|') + caseName(kind) + QLatin1Char('|') +
                        (prolonged ? QStringLiteral("true") : QStringLiteral("false"));
    if (window_) {
        if (!shownKey_ || *shownKey_ != key) {
            setContent(appName, kind, prolonged);
            // Keeps the top left corner while the new text changes the size; the placement query
            // below then puts the frame right for its screen.
            const QRect frame = window_->frame();
            window_->setFrame(QRect(frame.topLeft(), window_->fittingSize()));
            shownKey_ = key;
        }
        if (!followQueryInFlight_) startPlacementQuery();
        return;
    }
    shownKey_ = key;
    setContent(appName, kind, prolonged);
    ++windowGeneration_;
    // The content is stored before this call, so the window is built and measured with the current
    // text.
    window_ = services_.makeWindow(*this);
    // applyPlacement() takes the size from the window's frame, so the fitted size must be set
    // first. With no working screen the window waits at 0,0 until a query finds one.
    window_->setFrame(QRect(QPoint(0, 0), window_->fittingSize()));
    if (auto screen = services_.screens->workingScreen()) applyPlacement(*screen);
    window_->setAcceptsMouse(true);
    window_->setOpacity(1);

    followTimer_ = services_.clock->createTimer();
    QPointer<SecureInputAlertPanel> self(this);
    followTimer_->setCallback([self] {
        if (self && self->window_ && !self->followQueryInFlight_) self->startPlacementQuery();
    });
    followTimer_->startRepeating(followInterval);
}

void SecureInputAlertPanel::applyPlacement(const QRect& screen) {
    const QRect frame = alertFrame(screen, window_->frame().size());
    // Runs up to twice a second, so an unchanged frame is left alone.
    if (window_->frame() != frame) window_->setFrame(frame);
}

void SecureInputAlertPanel::startPlacementQuery() {
    followQueryInFlight_ = true;
    // The lambda captures nothing: what it needs after the await is passed as parameters, which
    // the coroutine keeps, while captures would die with the temporary lambda.
    [](QPointer<SecureInputAlertPanel> self, ScreenLocator* screens, quint64 generation) -> QCoro::Task<void> {
        auto screen = co_await screens->frontWindowScreenAsync();
        if (!self) co_return;
        if (!screen) screen = screens->screenUnderMouse();
        // A stale query must leave the flag alone, since dismiss() has cleared it and a newer
        // window's query may have set it again. For example, a query from generation 1 that
        // returns after a dismissal and a new show() finds generation 3.
        if (self->windowGeneration_ != generation) co_return;
        self->followQueryInFlight_ = false;
        if (screen && self->window_) self->applyPlacement(*screen);
    }(QPointer<SecureInputAlertPanel>(this), services_.screens, windowGeneration_);
}

void SecureInputAlertPanel::dismiss() {
    followTimer_.reset();
    followQueryInFlight_ = false;
    ++windowGeneration_;
    if (window_) {
        // The close button's click runs inside this very window: it is hidden now and
        // destroyed once that handler has returned.
        window_->setOpacity(0);
        retired_.push_back(std::move(window_));
        QMetaObject::invokeMethod(this, [this] { retired_.clear(); }, Qt::QueuedConnection);
    }
    shownKey_.reset();
}

void SecureInputAlertPanel::close() {
    dismissedThisEpisode = true;
    dismiss();
}

// Without a known process id nothing is activated, but the alert still closes for the episode.
void SecureInputAlertPanel::goToCulprit() {
    if (services_.blockingAppPID && services_.activateApp) {
        if (auto pid = services_.blockingAppPID()) services_.activateApp(*pid);
    }
    dismissedThisEpisode = true;
    dismiss();
}

}  // namespace murvo
