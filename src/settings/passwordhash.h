#pragma once

#include <QString>

// Secrets are stored as "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>": salted so
// that equal passwords do not give equal texts, and slow so that a copied settings file does
// not give the secret away cheaply.

// About as long to check as the 200,000 of the older, slower implementation took, and that much
// more work for whoever tries candidates against a copied file. Hashes of fewer iterations
// (written before) still verify, and are written again at this count after a check succeeds.
inline constexpr int PasswordHashIterations = 1'200'000;

bool isPasswordHash(const QString &stored);
// A well-formed hash of fewer iterations than new hashes get.
bool isWeakerPasswordHash(const QString &stored);
// A fresh random salt from the system generator on every call.
QString hashPassword(const QString &password, int iterations = PasswordHashIterations);
// False for an empty password, and for a stored text that is not a well-formed hash.
bool verifyPasswordHash(const QString &stored, const QString &password);
