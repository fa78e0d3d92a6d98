#pragma once
// How GoogleTest prints Qt's strings in a failure: as text rather than as UTF-16 units. Every
// test file of the workbench includes it (through the fixture), so that each prints them alike.
#include <QString>

#include <ostream>

inline void PrintTo(const QString& aText, std::ostream* aStream)
{
    *aStream << '"' << aText.toStdString() << '"';
}
