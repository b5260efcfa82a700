// The settings loaders on whatever a settings file may hold: password.ini (language,
// gauge zones, colours, menu password, access codes), COM.INI and CONFIG.INI. The first
// input byte picks the file; the rest is its content.

#include "settings/comsettings.h"
#include "settings/configfile.h"
#include "settings/passwordhash.h"
#include "settings/passwordini.h"
#include "tempfile.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    switch (data[0] % 3) {
    case 0: {
        const QString path = writeInput("password.ini", data + 1, size - 1);
        readLanguageIndex(path);
        readZoneLimits(path);
        const SeriesColorSet colors = readSeriesColors(path);
        for (const QString &text : colors.labelTexts)
            FUZZ_CHECK(!text.isEmpty());
        readMenuPassword(path);
        for (AccessCode kind : {AccessCode::Factory, AccessCode::Technician})
            FUZZ_CHECK(isPasswordHash(readAccessCodeHash(path, kind)));
        break;
    }
    case 1: {
        const ComSettings s = loadComSettings(writeInput("COM.INI", data + 1, size - 1));
        FUZZ_CHECK(s.baudRate() > 0);
        break;
    }
    default: {
        ConfigData config;
        const int failedLine = LoadConfigFile(writeInput("CONFIG.INI", data + 1, size - 1), config);
        FUZZ_CHECK(failedLine >= 0 && failedLine <= ConfigLineCount);
        FUZZ_CHECK(config.EquipmentCount >= 0 && config.EquipmentCount <= MaxConfiguredEquipments);
        break;
    }
    }
    return 0;
}
