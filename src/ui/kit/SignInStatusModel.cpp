/*
 * Turns the state of a browser sign-in and of the keyring into texts and flags for a page. The
 * model keeps no copy of that state: each getter asks the state function again, and one changed()
 * signal makes all properties read anew. User actions go out through the functions in Services,
 * and over() wires these to the account. The only thing remembered is the address last copied.
 */
#include "ui/kit/SignInStatusModel.h"

#include "platform/Pasteboard.h"
#include "service/AuthManager.h"

namespace murvo {

// The functions hold `auth` by reference, so it must outlive any use of the model. The model
// belongs to `parent`; with a null parent the caller has to delete it.
SignInStatusModel* SignInStatusModel::over(AuthManager& auth, QObject* parent) {
    Services s;
    s.state = [&auth] {
        State state;
        switch (auth.signInStage()) {
        case AuthManager::SignInStage::idle: state.stage = Stage::idle; break;
        case AuthManager::SignInStage::opening: state.stage = Stage::opening; break;
        case AuthManager::SignInStage::waiting: state.stage = Stage::waiting; break;
        case AuthManager::SignInStage::browserUnavailable: state.stage = Stage::browserUnavailable; break;
        }
        // Fully encoded, the address is plain ASCII and can be pasted into a browser as it stands.
        // An empty URL gives an empty string, which showsAddress() tests for.
        state.address = auth.signInAddress().toString(QUrl::FullyEncoded);
        switch (auth.keyringTrouble()) {
        case AuthManager::KeyringTrouble::none: state.keyring = Keyring::fine; break;
        case AuthManager::KeyringTrouble::noService: state.keyring = Keyring::noService; break;
        case AuthManager::KeyringTrouble::noKeyring: state.keyring = Keyring::noKeyring; break;
        case AuthManager::KeyringTrouble::locked: state.keyring = Keyring::locked; break;
        case AuthManager::KeyringTrouble::writeFailed: state.keyring = Keyring::writeFailed; break;
        }
        return state;
    };
    s.reopen = [&auth] { auth.signIn(false); };
    s.cancel = [&auth] { auth.cancelSignIn(); };
    s.retrySave = [&auth] { auth.retryKeyringSave(); };
    auto* model = new SignInStatusModel(std::move(s), parent);
    // With the model as receiver, the connection ends when either object is destroyed.
    QObject::connect(&auth, &AuthManager::signInProgressChanged, model, &SignInStatusModel::notifyChanged);
    return model;
}

SignInStatusModel::SignInStatusModel(Services services, QObject* parent) : QObject(parent), services_(std::move(services)) {}

QString SignInStatusModel::statusText() const {
    switch (state().stage) {
    case Stage::idle: return {};
    case Stage::opening: return bundle().text("正在開啟瀏覽器…");
    case Stage::waiting: return bundle().text("正在等待你在瀏覽器完成登入。瀏覽器沒有開啟的話，請複製下方網址，在瀏覽器開啟。");
    case Stage::browserUnavailable: return bundle().text("無法開啟瀏覽器。請複製下方網址，在瀏覽器開啟並完成登入。");
    }
    return {};
}

// Shown once the browser had its chance: xdg-open may report success and still show nothing.
bool SignInStatusModel::showsAddress() const {
    // Taken once, so that the address and the stage come from the same reading.
    const State s = state();
    return !s.address.isEmpty() && (s.stage == Stage::waiting || s.stage == Stage::browserUnavailable);
}

QString SignInStatusModel::copyTitle() const {
    const QString shown = address();
    // Comparing addresses, not keeping a flag, resets the title by itself: after copying one
    // address, a different one shows the copy title again. The test for empty keeps the
    // confirmation away while no address is shown.
    return bundle().text(!shown.isEmpty() && shown == copiedAddress_ ? "已複製" : "複製網址");
}

QString SignInStatusModel::reopenTitle() const { return bundle().text("重新開啟瀏覽器"); }

QString SignInStatusModel::cancelTitle() const { return bundle().text("取消登入"); }

// Each kind of trouble has its own explanation, and an empty text means there is nothing to
// report.
QString SignInStatusModel::keyringNotice() const {
    switch (state().keyring) {
    case Keyring::fine: return {};
    case Keyring::noService:
        return bundle().text("找不到系統的金鑰圈服務（Secret Service），無法保存登入資訊。這次執行期間仍保持登入，但下次啟動時需要重新登入。");
    case Keyring::noKeyring:
        return bundle().text("系統的金鑰圈服務中沒有可用的金鑰圈（建立金鑰圈的提示被關閉，或無法顯示），無法保存登入資訊。這次執行期間仍保持登入，但下次啟動時需要重新登入。");
    case Keyring::locked:
        return bundle().text("系統金鑰圈已鎖定，或解鎖被取消，無法保存登入資訊。這次執行期間仍保持登入，但下次啟動時需要重新登入。");
    case Keyring::writeFailed:
        return bundle().text("無法把登入資訊寫入系統金鑰圈。這次執行期間仍保持登入，但下次啟動時需要重新登入。");
    }
    return {};
}

QString SignInStatusModel::retryTitle() const { return bundle().text("再試一次"); }

// Works on address(), so nothing is copied while the page hides the address.
void SignInStatusModel::copyAddress() {
    const QString shown = address();
    if (shown.isEmpty()) return;
    Pasteboard& board = services_.pasteboard ? *services_.pasteboard : desktopPasteboard();
    PasteboardSnapshot contents;
    // The same UTF-8 bytes are offered under two types, since a pasting program may ask for
    // either.
    contents.entries.emplace_back(QStringLiteral("text/plain;charset=utf-8"), shown.toUtf8());
    contents.entries.emplace_back(QStringLiteral("text/plain"), shown.toUtf8());
    board.write(contents);
    // Stored before the signal, because copyTitle() is read again in answer to it.
    copiedAddress_ = shown;
    emit changed();
}

// This and the two actions below do nothing when their function was not given. They emit no change
// themselves; news comes through notifyChanged().
void SignInStatusModel::reopen() {
    if (services_.reopen) services_.reopen();
}

void SignInStatusModel::cancel() {
    if (services_.cancel) services_.cancel();
}

void SignInStatusModel::retrySave() {
    if (services_.retrySave) services_.retrySave();
}

void SignInStatusModel::notifyChanged() { emit changed(); }

}  // namespace murvo
