#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <vector>

namespace murvo::test {

// The reply records as the program decodes them: member names exact, required members present
// and of their JSON type, optional members absent, null or of their type, others ignored.
struct FieldSpec;
using RecordSpec = std::vector<FieldSpec>;

enum class JsonKind { string, boolean, integer, number, object, array };

struct FieldSpec {
    QString name;
    JsonKind kind;
    bool required = true;
    std::shared_ptr<RecordSpec> record;  // element or member record for object / array of objects
    JsonKind elementKind = JsonKind::object;
};

// An empty answer means the object decodes; otherwise the first problem found.
QString checkRecord(const QJsonObject& object, const RecordSpec& spec, const QString& where = QStringLiteral("$"));

namespace records {
const RecordSpec& transcribeResponse();
const RecordSpec& polishResponse();
const RecordSpec& dailyUsageResponse();
const RecordSpec& dictateResponse();
const RecordSpec& syncPushResponse();
const RecordSpec& syncPullResponse();
const RecordSpec& systemDictionary();
const RecordSpec& tokenReply();
}  // namespace records

}  // namespace murvo::test
