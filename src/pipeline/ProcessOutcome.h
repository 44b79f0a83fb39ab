#pragma once

#include "pipeline/PolishOutput.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QString>

namespace murvo {

// What an insertion reports back: the model's cleaned output, the text actually pasted, how
// long the job waited for its turn and when it pasted. Only a job that pasted has one.
struct ProcessOutcome {
    PolishOutput polishOutput;
    QString polishedText;
    qint64 turnWaitMs = 0;
    QDateTime insertedAt;
    MonoTime insertedAtMono;
};

}  // namespace murvo
