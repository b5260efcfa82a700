#pragma once

#include <QString>

// Secrets are stored as "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>": salted so
// that equal passwords do not give equal texts, and slow so that a copied settings file does
// not give the secret away cheaply.

inline constexpr int PasswordHashIterations = 200000;

bool isPasswordHash(const QString &stored);
// A fresh random salt from the system generator on every call.
QString hashPassword(const QString &password, int iterations = PasswordHashIterations);
// False for an empty password, and for a stored text that is not a well-formed hash.
bool verifyPasswordHash(const QString &stored, const QString &password);
