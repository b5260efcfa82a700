#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <span>

// What the console knows of every controller on the line. Arrays are 0-based: tray 1 is
// Trays[0]. Chart series and display labels live with the windows that own them.

struct TTray {
    double Temperature = 0;
    double Setpoint = 0;
    qint32 PowerV3 = 0;
    QString StepText;
    double Power = 0;
};

struct TProduct {
    double Temperature = 0;
};

inline constexpr int MaxTrays = 10;
inline constexpr int MaxProducts = 10;
inline constexpr int LinkCounterFull = 10;
// Polls in a row left unanswered after which an equipment is not answering: its held
// readings are no longer the present, though its entry is kept until LinkCounterFull.
inline constexpr int MissedPollsNotAnswering = 2;
// The status pages every family has ("0" and "1"), one bit each.
inline constexpr quint8 AllStatusPages = 0b11;

struct aparelho {
    char Family = 0; // 0: never identified; '0': identify again; 'A'-'D', 'F', 'X'
    QString Model;
    QString Version;
    qint32 VersionLevel = 0;
    QString RunFileName;
    QString Name;
    qint32 ProcessState = 0;
    quint8 TrayCount = 0;
    quint8 ProductCount = 0;
    bool Online = false;
    bool Running = false;
    quint8 LastPage = 0;
    QDateTime RecordStart;
    qint32 ElapsedMinutes = 0;
    double LineVoltage = 0;
    double Vacuum = 0;
    double Condenser = 0;
    double Freezer = 0;
    std::array<TTray, MaxTrays> Trays{};
    std::array<TProduct, MaxProducts> Products{};
    std::array<bool, 16> Alarms{};
    std::array<bool, 16> Outputs{};
    std::array<bool, 8> CompactAlarms{};
    std::array<bool, 8> CompactOutputs{};
    qint32 LinkCounter = 0;
    bool Recording = false;
    // The status pages not yet read since the equipment last came back (AllStatusPages on
    // its return, a bit cleared per page decoded). Until they are all in again, the held
    // readings mix the present with the time before the outage.
    quint8 PagesPending = 0;
    // Polls of this address in a row whose answer time passed without an answer.
    qint32 MissedPolls = 0;

    bool isCompact() const { return Family >= 'A' && Family <= 'D'; }
    bool isFullSize() const { return Family == 'F' || Family == 'X'; }
    bool hasKnownFamily() const { return isCompact() || isFullSize(); }
    // Online and answering its polls (a silence of one poll is forgiven: a noisy line).
    bool answering() const { return Online && MissedPolls < MissedPollsNotAnswering; }
    // Answering, and every reading has been read again since it last came back: what may be
    // recorded, plotted, alarmed on and published.
    bool readingsFresh() const { return answering() && PagesPending == 0; }
};

// The table of every address 1..32. Entry 0 exists only so that an address indexes directly.
class Equipments {
public:
    static constexpr int FirstAddress = 1;
    static constexpr int LastAddress = 32;

    static bool isValidAddress(int address) {
        return address >= FirstAddress && address <= LastAddress;
    }
    aparelho &operator[](int address) { return entries_.at(address); }
    const aparelho &operator[](int address) const { return entries_.at(address); }
    // The configured names: names[0] is address 1; addresses beyond the list keep theirs.
    void setNames(std::span<const QString> names);

    // 0..3 for the letter 'A'..'D' after "/" in the last identification that had one.
    int ModelVariant = 0;

private:
    std::array<aparelho, LastAddress + 1> entries_{};
};

// Returns s with every occurrence of ch replaced by the text by.
QString ReplaceChar(const QString &s, QChar ch, const QString &by);

// The family letter a model text selects, or 0 when it selects none. *variant receives
// 0..3 for a compact letter 'A'..'D' and is left alone otherwise.
char SelectFamily(const QString &model, int *variant);
