#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace murvo {

// The service client's errors, with the texts users see.
class MurvoAPIError : public std::exception {
public:
    enum class Kind { httpError, networkError, notAuthenticated, unauthorized, rateLimited, emptyResponse };

    static MurvoAPIError httpError(int statusCode, QString message);
    // `underlying` is the localized description of the error beneath.
    static MurvoAPIError networkError(QString underlying);
    static MurvoAPIError notAuthenticated() { return MurvoAPIError(Kind::notAuthenticated); }
    static MurvoAPIError unauthorized() { return MurvoAPIError(Kind::unauthorized); }
    static MurvoAPIError rateLimited() { return MurvoAPIError(Kind::rateLimited); }
    static MurvoAPIError emptyResponse() { return MurvoAPIError(Kind::emptyResponse); }

    Kind kind() const { return kind_; }
    int statusCode() const { return statusCode_; }      // httpError
    const QString& message() const { return message_; }  // httpError: the reply text; networkError: the underlying description

    QString localizedDescription() const;
    const char* what() const noexcept override { return what_.constData(); }

private:
    explicit MurvoAPIError(Kind kind, int statusCode = 0, QString message = {});

    Kind kind_;
    int statusCode_ = 0;
    QString message_;
    QByteArray what_;
};

}  // namespace murvo
