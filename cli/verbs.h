// The verbs of harvell-cli in one table: name, what each takes, its usage line and the
// function that runs it over the session that main() owns.
#pragma once

#include <QString>

#include <vector>

namespace harvell {
class Session;
}

namespace harvell::cli {

struct Invocation;

struct Verb {
    const char* name;
    const char* operand;  // "FILE", or null when the verb takes none
    bool takes_check;     // accepts --check
    const char* summary;  // its line in the usage text
    int (*run)(const Invocation& call, Session& session);  // returns the exit code
};

// Every verb, in the order the usage text lists them.
const std::vector<Verb>& verbs();
// Null when there is no verb of that name.
const Verb* find_verb(const QString& name);

}  // namespace harvell::cli
