#pragma once

#include <QStringList>

#include <map>
#include <string>

// An environment as the tests' tables write it, NAME=VALUE each, looked up
// by name as getenv() is: null for a variable it does not set.
class EnvironmentTable {
public:
    explicit EnvironmentTable(const QStringList& entries) {
        for (const QString& entry : entries) {
            const auto equals = entry.indexOf(QLatin1Char('='));
            variables_[entry.left(equals).toStdString()] = entry.mid(equals + 1).toStdString();
        }
    }

    const char* operator()(const char* name) const {
        const auto found = variables_.find(name);
        return found == variables_.end() ? nullptr : found->second.c_str();
    }

private:
    std::map<std::string, std::string> variables_;
};
