#pragma once
// The names the program's windows are registered, found, shown and closed by.
// Use these in place of the text: a misspelt name then fails to build instead of
// silently finding nothing. The texts are the windows' object names, which
// navigation and the tests address.
#include <QLatin1StringView>
#include <QString>

namespace WindowId {
inline constexpr QLatin1StringView Main{"Varlune"};
inline constexpr QLatin1StringView About{"Accueil"};
inline constexpr QLatin1StringView CompetitionRecord{"Econcours"};
inline constexpr QLatin1StringView CompetitionList{"Listco"};
inline constexpr QLatin1StringView TeamRegistration{"Eequipes"};
inline constexpr QLatin1StringView PlayerRegistration{"Ejoueurs"};
inline constexpr QLatin1StringView ClubList{"Listesoc"};
inline constexpr QLatin1StringView TeamList{"listeq"};
inline constexpr QLatin1StringView PlayerList{"listjo"};
inline constexpr QLatin1StringView Draw{"Tirages"};
inline constexpr QLatin1StringView TableBParticipation{"TableauB"};
inline constexpr QLatin1StringView DrawPrintBox{"I_tirage"};
inline constexpr QLatin1StringView ResultEntry{"EResultats"};
inline constexpr QLatin1StringView MissingResults{"manqres"};
inline constexpr QLatin1StringView RecordedResults{"valresu"};
inline constexpr QLatin1StringView TeamPicker{"listequipe"};
inline constexpr QLatin1StringView Honours{"palmares"};
inline constexpr QLatin1StringView SheetChooser{"Resusoc"};
inline constexpr QLatin1StringView Clock{"FrmHorloge"};
}
