#pragma once

#include <QString>

namespace murvo {

// Facts about this machine, each read once per run on first use.
struct DeviceFacts {
    // The machine's model: the firmware's product name ("unknown" when it has none).
    static QString machineModel();
    // Physical memory in whole GiB, rounded down.
    static qint64 memoryGB();
    // The operating system's version as three numbers ("12.8.0").
    static QString osVersion();
    // The processor's brand text ("unknown" when the system gives none).
    static QString chipBrand();
    // The architecture the program was built for ("x86_64", "arm64").
    static QString arch();

    // Parsing steps, open for tests.
    static QString threePartVersion(const QString& version);
    static QString cpuBrandFromCpuinfo(const QByteArray& cpuinfo);
};

}  // namespace murvo
