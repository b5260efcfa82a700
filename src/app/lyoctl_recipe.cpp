/*
 * Reads, writes, shows and compares controller recipes. show parses a file with no port at all.
 * get, put and diff first fill a Session: openAndIdentify, then the compact flag, layout version
 * and tray count taken from the identified entry. Every transfer goes through Session, which
 * builds a plan, runs it with runPlan and turns the result into an exit status with report.
 * Compact controllers use three-line files or the JSON of get --json, compared key by key. Full
 * ones use recipe files, merged with the controller's own recipe when the tray counts differ.
 */
#include "lyoctl_json.h"
#include "lyoctl_program.h"
#include "lyoctl_recipetext.h"

#include "programming/recipefile.h"
#include "programming/recipeplans.h"
#include "settings/smallfile.h"

#include <QJsonDocument>
#include <QTextStream>

namespace {
const char *const description =
    "lyoctl recipe get|put|show|diff: the external menu (messages 16, 17, 18).\n"
    "  get [--out FILE | --json]   reads the controller's recipe; --out writes the recipe\n"
    "                              file the console's Save writes\n"
    "  put FILE [--verify]         sends a recipe file (a compact controller also takes\n"
    "                              the JSON object get --json prints), then the closing 18;\n"
    "                              --verify reads it back (exit 5 at the first difference)\n"
    "  show FILE [--json]          a recipe file as a table; no port needed\n"
    "  diff FILE                   the fields where the controller's recipe differs from\n"
    "                              the file (exit 0 equal, 5 different)\n"
    "A file that does not fit its layout exits 64 with its line, and nothing is sent.";

// Every message of this file goes through this one stderr stream. It is flushed before
// reportTransfer writes through a stream of its own, so the lines keep their order.
QTextStream &err() {
    static QTextStream s(stderr);
    return s;
}

// A file that cannot be used is a usage error (ExitUsage), and nothing has been sent by then.
int badFile(const QString &path, const RecipeFileError &error) {
    err() << "lyoctl: " << path << ": " << error.message << "\n";
    err().flush();
    return ExitUsage;
}

// Each difference goes on its own line on stdout; an empty list means equal and gives ExitOk,
// anything else ExitDiffers.
int differs(const QStringList &differences) {
    QTextStream out(stdout);
    for (const QString &d : differences)
        out << d << "\n";
    return differences.isEmpty() ? ExitOk : ExitDiffers;
}

// A compact recipe as a file of three lines or as the JSON object of get --json.
std::optional<CompactRecipe> loadCompact(const QString &path, QString *problem) {
    const SmallFileRead read = readSmallFile(path);
    if (!read.ok()) {
        *problem = QStringLiteral("cannot read the file");
        return std::nullopt;
    }
    // Leading whitespace is trimmed first, so an indented JSON object is still taken as JSON. In
    // JSON, every field problem is collected and reported at once, joined with "; ".
    if (read.bytes.trimmed().startsWith('{')) {
        QString error;
        const auto object = parseJsonObject(read.bytes, QString(), &error);
        if (!object) {
            *problem = error;
            return std::nullopt;
        }
        QStringList problems;
        const CompactRecipe r = compactRecipeFromJson(*object, &problems);
        if (!problems.isEmpty()) {
            *problem = problems.join("; ");
            return std::nullopt;
        }
        return r;
    }
    RecipeFileError error;
    const auto r = ParseCompactRecipeFile(read.bytes, &error);
    if (!r)
        *problem = error.message;
    return r;
}

// show: a tagged file is a full recipe; an untagged file of three lines is a compact one.
int show(const QString &path, bool json) {
    const SmallFileRead read = readSmallFile(path);
    if (!read.ok())
        return badFile(path, {RecipeFileError::Unreadable, 0, QStringLiteral("cannot read it")});
    QTextStream out(stdout);
    RecipeFileError error;
    // The full parse runs first. A result that is untagged and has no trays is then tried as a
    // compact file; when that also fails, the full result, or its error, is used.
    const auto full = ParseRecipeFile(read.bytes, 0, &error);
    if (full && !full->tagged && full->trays == 0) {
        if (const auto compact = ParseCompactRecipeFile(read.bytes, nullptr)) {
            if (json)
                out << QJsonDocument(compactRecipeToJson(*compact)).toJson(QJsonDocument::Compact)
                    << "\n";
            else
                out << compactRecipeTable(*compact);
            return ExitOk;
        }
    }
    if (!full)
        return badFile(path, error);
    if (json)
        out << QJsonDocument(recipeToJson(full->recipe, full->version, full->trays))
                   .toJson(QJsonDocument::Compact)
            << "\n";
    else
        out << "Version " << full->version << (full->tagged ? "" : " (untagged)") << ", "
            << full->trays << " trays\n"
            << recipeTable(full->recipe, full->version, full->trays);
    return ExitOk;
}

// Holds what the actions share: the link and target, and the address, layout version (1..3), tray
// count and compact flag copied from the identified entry.
struct Session {
    DeviceLink link;
    ProgramTarget target;
    int address = 0;
    int version = 0; // layout: 1, 2, 3
    int trays = 0;
    bool compact = false;

    int report(const TransferResult &r, const TransferPlan &plan) {
        // The failed exchange's name is used for the refusal line and for reportTransfer's
        // message. stderr is flushed because reportTransfer writes through another stream.
        const QString request = RecipeExchangeName(plan, r.failedExchange);
        if (!r.ok && r.refused())
            err() << "lyoctl: the controller at address " << address << " refused the " << request
                  << "\n";
        err().flush();
        return reportTransfer(r, request, target, &plan);
    }
    std::optional<Recipe> receive(int *status) {
        Recipe rx;
        // The plan decodes into rx through a pointer, so rx has to outlive runPlan; it is returned
        // only when the status is ExitOk.
        const TransferPlan plan = RecipeReceivePlan(address, version, trays, link.timings(), &rx);
        *status = report(runPlan(link, plan), plan);
        return *status == ExitOk ? std::optional<Recipe>(rx) : std::nullopt;
    }
    std::optional<CompactRecipe> receiveCompact(int *status) {
        CompactRecipe rx;
        const TransferPlan plan = CompactRecipeReceivePlan(address, link.timings(), &rx);
        *status = report(runPlan(link, plan), plan);
        return *status == ExitOk ? std::optional<CompactRecipe>(rx) : std::nullopt;
    }
};

int get(Session &s, const QString &outFile) {
    QTextStream out(stdout);
    int status = ExitOk;
    QByteArray bytes;
    // Without --out the recipe is printed as JSON or as a table. With --out its file bytes are
    // saved, and a save that is not Saved gives ExitBadData.
    if (s.compact) {
        const auto r = s.receiveCompact(&status);
        if (!r)
            return status;
        if (outFile.isEmpty()) {
            if (s.target.json)
                out << QJsonDocument(compactRecipeToJson(*r)).toJson(QJsonDocument::Compact)
                    << "\n";
            else
                out << compactRecipeTable(*r);
            return ExitOk;
        }
        bytes = CompactRecipeFileBytes(*r);
    } else {
        const auto r = s.receive(&status);
        if (!r)
            return status;
        if (outFile.isEmpty()) {
            if (s.target.json)
                out << QJsonDocument(recipeToJson(*r, s.version, s.trays))
                           .toJson(QJsonDocument::Compact)
                    << "\n";
            else
                out << recipeTable(*r, s.version, s.trays);
            return ExitOk;
        }
        bytes = RecipeFileBytes(*r, s.version, s.trays);
    }
    if (SaveRecipeFile(outFile, bytes) != RecipeSaveResult::Saved) {
        err() << "lyoctl: cannot write " << outFile << "\n";
        return ExitBadData;
    }
    return ExitOk;
}

int putCompact(Session &s, const QString &path, bool verify) {
    QString problem;
    // The whole file is checked before anything is sent; a bad one returns ExitUsage with nothing
    // sent.
    const auto recipe = loadCompact(path, &problem);
    if (!recipe) {
        err() << "lyoctl: " << path << ": " << problem << "; nothing was sent\n";
        return ExitUsage;
    }
    const TransferPlan plan = CompactRecipeSendPlan(s.address, *recipe, s.link.timings());
    if (const int status = s.report(runPlan(s.link, plan), plan); status != ExitOk)
        return status;
    if (!verify)
        return ExitOk;
    int status = ExitOk;
    const auto back = s.receiveCompact(&status);
    if (!back)
        return status;
    const QJsonObject sent = compactRecipeToJson(*recipe);
    const QJsonObject read = compactRecipeToJson(*back);
    // The keys come from the JSON of a default CompactRecipe, so every field is compared even when
    // both sides omit it; the first mismatch ends with ExitDiffers, printing both values as
    // integers.
    for (const QString &key : compactRecipeToJson({}).keys())
        if (sent.value(key) != read.value(key)) {
            err() << "lyoctl: read back " << key << " " << read.value(key).toInt() << ", sent "
                  << sent.value(key).toInt() << "\n";
            return ExitDiffers;
        }
    return ExitOk;
}

// The file, with the trays the controller has: when the counts differ, the controller's
// other trays are read first and kept as they are.
std::optional<Recipe> fileForController(Session &s, const RecipeFile &file, int *status) {
    Recipe recipe;
    // With equal tray counts the recipe starts from defaults and the file supplies every tray.
    // With different counts the controller's recipe is read first, so trays the file lacks keep
    // their current values.
    if (file.trays != s.trays) {
        err() << "lyoctl: the file has " << file.trays << " trays, the controller " << s.trays
              << "; the trays both have are taken from the file\n";
        const auto current = s.receive(status);
        if (!current)
            return std::nullopt;
        recipe = *current;
    }
    ApplyRecipeFile(file, s.trays, &recipe);
    return recipe;
}

int put(Session &s, const QString &path, bool verify) {
    if (s.compact)
        return putCompact(s, path, verify);
    RecipeFileError error;
    // The file is parsed for the controller's layout version and checked by CheckRecipe before any
    // transfer.
    const auto file = LoadRecipeFile(path, s.version, &error);
    if (!file)
        return badFile(path, error);
    const QStringList problems = CheckRecipe(file->recipe, s.version, file->trays);
    if (!problems.isEmpty()) {
        err() << "lyoctl: " << path << ": " << problems.join("; ") << "; nothing was sent\n";
        return ExitUsage;
    }
    int status = ExitOk;
    const auto recipe = fileForController(s, *file, &status);
    if (!recipe)
        return status;
    const TransferPlan plan =
        RecipeSendPlan(s.address, s.version, s.trays, *recipe, s.link.timings());
    // The same status variable carries the result of a possible read in fileForController and of
    // the send.
    if (status = s.report(runPlan(s.link, plan), plan); status != ExitOk)
        return status;
    if (!verify)
        return ExitOk;
    const auto back = s.receive(&status);
    if (!back)
        return status;
    // Verify reads the recipe back and reports only the first difference.
    const QStringList differences = recipeDifferences(*back, *recipe, s.version, s.trays);
    if (!differences.isEmpty()) {
        err() << "lyoctl: read back differs: " << differences.first() << "\n";
        return ExitDiffers;
    }
    return ExitOk;
}

int diff(Session &s, const QString &path) {
    if (s.compact) {
        QString problem;
        const auto file = loadCompact(path, &problem);
        if (!file) {
            err() << "lyoctl: " << path << ": " << problem << "\n";
            return ExitUsage;
        }
        int status = ExitOk;
        const auto controller = s.receiveCompact(&status);
        if (!controller)
            return status;
        QStringList out;
        const QJsonObject a = compactRecipeToJson(*controller);
        const QJsonObject b = compactRecipeToJson(*file);
        // Compact files are compared key by key, the same way put --verify does, with each
        // difference listed as "key: controller N, file M".
        for (const QString &key : compactRecipeToJson({}).keys())
            if (a.value(key) != b.value(key))
                out << QStringLiteral("%1: controller %2, file %3")
                           .arg(key)
                           .arg(a.value(key).toInt())
                           .arg(b.value(key).toInt());
        return differs(out);
    }
    RecipeFileError error;
    const auto file = LoadRecipeFile(path, s.version, &error);
    if (!file)
        return badFile(path, error);
    int status = ExitOk;
    const auto controller = s.receive(&status);
    if (!controller)
        return status;
    // The file is applied over a copy of the controller's recipe, so fields the file does not set
    // keep the controller's value and show no difference. A tray count mismatch is added as a line
    // of its own.
    Recipe fromFile = *controller;
    ApplyRecipeFile(*file, s.trays, &fromFile);
    QStringList out;
    if (file->trays != s.trays)
        out << QStringLiteral("trays: controller %1, file %2").arg(s.trays).arg(file->trays);
    out << recipeDifferences(*controller, fromFile, s.version, s.trays);
    return differs(out);
}
} // namespace

int runRecipe(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(description));
    addProgramOptions(parser);
    parser.addOption({QStringLiteral("out"), QStringLiteral("get: the recipe file to write."),
                      QStringLiteral("FILE")});
    parser.addOption(
        {QStringLiteral("verify"), QStringLiteral("put: read the recipe back and compare.")});
    parser.addPositionalArgument(QStringLiteral("action"),
                                 QStringLiteral("get, put, show or diff"));
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("put, show, diff: the file"));
    if (const std::optional<int> done = parseVerb(parser, arguments))
        return *done;
    const QStringList args = parser.positionalArguments();
    const QString action = args.value(0);
    const bool needsFile = action == "put" || action == "show" || action == "diff";
    // get takes exactly one positional argument, put, show and diff exactly two; e.g. "put a.rcp"
    // passes, while "get x" and "show" are rejected.
    if (!(needsFile || action == "get") || args.size() != (needsFile ? 2 : 1))
        return usageError(QStringLiteral("recipe takes get, or put|show|diff FILE"));
    if (parser.isSet("out") && action != "get")
        return usageError(QStringLiteral("--out is for recipe get"));
    if (parser.isSet("verify") && action != "put")
        return usageError(QStringLiteral("--verify is for recipe put"));
    // show is handled before readProgramOptions, so it needs neither --address nor a port.
    if (action == "show")
        return show(args.at(1), parser.isSet("json"));

    Session s;
    if (const int status = readProgramOptions(parser, &s.target); status != ExitOk)
        return status;
    if (action == "get" && parser.isSet("out") && s.target.json)
        return usageError(QStringLiteral("recipe get takes --out or --json, not both"));
    if (const int status = openAndIdentify(s.link, s.target); status != ExitOk)
        return status;
    const aparelho &e = s.link.equipments()[s.target.address];
    // Only a controller of a known family has the external menu; any other ends with ExitAccess
    // before a transfer is tried.
    if (!e.hasKnownFamily()) {
        err() << "lyoctl: the controller at address " << s.target.address
              << " has no external menu (model '" << e.Model.trimmed() << "')\n";
        return ExitAccess;
    }
    s.address = s.target.address;
    s.compact = e.isCompact();
    s.version = RecipeLayoutOf(e.VersionLevel);
    // TrayCount is clamped to 0..RecipeTrays so that the plans and tables never address more trays
    // than a recipe holds.
    s.trays = qBound(0, int(e.TrayCount), RecipeTrays);
    if (action == "get")
        return get(s, parser.value("out"));
    if (action == "put")
        return put(s, args.at(1), parser.isSet("verify"));
    return diff(s, args.at(1));
}
