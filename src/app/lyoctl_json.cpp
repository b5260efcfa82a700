#include "lyoctl_json.h"

#include <QFile>
#include <QJsonDocument>

#include <cmath>
#include <cstdio>

std::optional<int> jsonInteger(const QJsonValue &value) {
    const double d = value.toDouble();
    if (!value.isDouble() || d != std::floor(d) || std::abs(d) > 1e9)
        return std::nullopt;
    return int(d);
}

std::optional<QJsonObject> readJsonObject(const QString &file, QString *error) {
    QFile f;
    const bool opened = file == "-" ? f.open(stdin, QIODevice::ReadOnly)
                                    : (f.setFileName(file), f.open(QIODevice::ReadOnly));
    if (!opened) {
        *error = QStringLiteral("cannot read %1").arg(file);
        return std::nullopt;
    }
    const QByteArray text = f.readAll();
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const int line = int(text.left(parseError.offset).count('\n')) + 1;
        *error = QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(parseError.errorString());
        return std::nullopt;
    }
    if (!doc.isObject()) {
        *error = QStringLiteral("%1: one JSON object expected").arg(file);
        return std::nullopt;
    }
    return doc.object();
}
