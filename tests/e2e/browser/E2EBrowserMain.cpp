// A small browser for the test desktop, registered as its handler of http and https links: it
// loads the page it is given, submits the page's form the way a user would (with the e-mail in
// MURVO_E2E_BROWSER_EMAIL), follows redirects, and hands an address of another scheme (the
// program's murvo: callback) to the desktop's xdg-open, as a browser does.
//   murvo_e2e_browser URL
// Each page it opens is appended to the file MURVO_E2E_OPENED_PAGES names.
#include <httplib.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <cstdio>

namespace {

void note(const QString& line) { std::fprintf(stderr, "browser: %s\n", qPrintable(line)); }

QString attribute(const QString& tag, const QString& name) {
    const QRegularExpression pattern(QStringLiteral("\\b%1=\"([^\"]*)\"").arg(name));
    return pattern.match(tag).captured(1).replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// The first form of the page: where it posts and its fields with their values.
bool readForm(const QString& page, QString* action, QUrlQuery* fields) {
    const auto form = QRegularExpression(QStringLiteral("<form\\b[^>]*>(.*?)</form>"), QRegularExpression::DotMatchesEverythingOption)
                          .match(page);
    if (!form.hasMatch()) return false;
    const QString open = form.captured(0).section(QLatin1Char('>'), 0, 0);
    if (attribute(open, QStringLiteral("method")).compare(QLatin1String("post"), Qt::CaseInsensitive) != 0) return false;
    *action = attribute(open, QStringLiteral("action"));
    auto inputs = QRegularExpression(QStringLiteral("<input\\b[^>]*>")).globalMatch(form.captured(1));
    while (inputs.hasNext()) {
        const QString tag = inputs.next().captured(0);
        const QString name = attribute(tag, QStringLiteral("name"));
        if (!name.isEmpty()) fields->addQueryItem(name, attribute(tag, QStringLiteral("value")));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        note(QStringLiteral("usage: murvo_e2e_browser URL"));
        return 2;
    }
    QUrl url = QUrl::fromEncoded(QByteArray(argv[1]), QUrl::StrictMode);
    if (QFile pages(qEnvironmentVariable("MURVO_E2E_OPENED_PAGES")); !pages.fileName().isEmpty() && pages.open(QIODevice::Append)) {
        pages.write(url.toEncoded() + '\n');
    }
    const QString email = qEnvironmentVariable("MURVO_E2E_BROWSER_EMAIL", QStringLiteral("e2e@murvo.test"));
    bool submitted = false;
    for (int step = 0; step < 8; ++step) {
        if (url.scheme() != QLatin1String("http")) {
            // Not a web page: the desktop decides who takes it.
            note(QStringLiteral("handing %1: to xdg-open").arg(url.scheme()));
            return QProcess::execute(QStringLiteral("xdg-open"), {QString::fromUtf8(url.toEncoded())});
        }
        httplib::Client client(url.host().toStdString(), url.port(80));
        client.set_follow_location(false);
        client.set_read_timeout(20, 0);
        const std::string target = url.path(QUrl::FullyEncoded).toStdString() +
                                   (url.hasQuery() ? "?" + url.query(QUrl::FullyEncoded).toStdString() : std::string());
        httplib::Result reply = client.Get(target);
        if (!reply) {
            note(QStringLiteral("cannot load %1").arg(url.toString()));
            return 1;
        }
        note(QStringLiteral("GET %1 -> %2").arg(QString::fromStdString(target)).arg(reply->status));
        if (reply->status == 200 && !submitted) {
            QString action;
            QUrlQuery fields;
            if (!readForm(QString::fromStdString(reply->body), &action, &fields)) {
                note(QStringLiteral("the page has no form to submit"));
                return 1;
            }
            // The user types an e-mail and a name, then presses the button.
            fields.removeAllQueryItems(QStringLiteral("email"));
            fields.addQueryItem(QStringLiteral("email"), email);
            fields.removeAllQueryItems(QStringLiteral("name"));
            fields.addQueryItem(QStringLiteral("name"), QStringLiteral("E2E Browser"));
            const QUrl posted = url.resolved(QUrl(action));
            reply = client.Post(posted.path(QUrl::FullyEncoded).toStdString(), fields.toString(QUrl::FullyEncoded).toStdString(),
                                "application/x-www-form-urlencoded");
            submitted = true;
            if (!reply) {
                note(QStringLiteral("cannot submit the form to %1").arg(posted.toString()));
                return 1;
            }
            note(QStringLiteral("POST %1 -> %2").arg(posted.path()).arg(reply->status));
        }
        if (reply->status < 300 || reply->status >= 400 || !reply->has_header("Location")) {
            note(QStringLiteral("stopped at status %1").arg(reply->status));
            return reply->status == 200 ? 0 : 1;
        }
        url = url.resolved(QUrl::fromEncoded(QByteArray::fromStdString(reply->get_header_value("Location")), QUrl::StrictMode));
    }
    note(QStringLiteral("too many redirects"));
    return 1;
}
