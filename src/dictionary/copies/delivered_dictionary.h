#pragma once
// A dictionary delivered beside the program: "dict_bundle.name" in the program's folder names
// a ".dico" file there (first line), optionally with its pictures folder beside it. At start
// it is copied into the dictionaries folder and becomes the dictionary opened at start.
//
// Nothing the user already has is replaced: a dictionary (or pictures folder) of the same name
// in the dictionaries folder makes the copy go under a free name, "Name (2).dico" and so on.
// The delivered files are deleted only once the dictionary and all its pictures were copied.
// Every installation is remembered in a small record beside the settings file, so that a
// program folder that cannot be written (or a build that puts the files back) does not
// install the same dictionary again while its installed copy exists.
#include <QString>

namespace dico {

struct DeliveredPlaces {
    QString programFolder;  // the folder of the program's executable
    QString dicosPath;      // the dictionaries folder setting (DicosPath)
    QString documents;      // the user's documents folder; empty when none
    QString desktop;        // the user's desktop folder; empty when none
    QString recordFile;     // the record of installations; empty: none kept
};

struct DeliveredInstall {
    enum class Outcome {
        NoMarker,          // no "dict_bundle.name", or a folder of that name
        BadMarker,         // its first line names no plain ".dico" file (the marker was deleted)
        Absent,            // the named dictionary is not beside the program
        NotAFile,          // the named item is a folder
        AlreadyInstalled,  // installed before from this folder, and the copy still exists
        NoDestination,     // no dictionaries, documents or desktop folder
        SameFolder,        // the dictionaries folder is the program's folder: nothing to copy
        CopyFailed,        // the dictionary could not be copied: nothing was left behind
        PicturesFailed,    // the pictures could not be copied: the copies were taken back
        Installed,
    };
    Outcome outcome = Outcome::NoMarker;
    QString name;              // the delivered file name (trimmed first line)
    QString picturesName;      // its pictures folder's name: name less ".dico", then "_img"
    QString installedPath;     // Installed: the native path of the copy
    bool renamed = false;      // Installed: a free name was taken beside a dictionary of that name
    bool leftInPlace = false;  // Installed: some delivered file could not be deleted
    // Whether this outcome starts the program in editor mode, as an ordinary start does.
    bool editorModeOn() const;
};

inline constexpr const char *kBundleMarker = "dict_bundle.name";

// The installation. Reads and writes only the places given.
DeliveredInstall installDeliveredDictionary(const DeliveredPlaces &places);

// The record of installations beside the settings file ("verbaro/delivered.cfg").
QString deliveredRecordPath();

}  // namespace dico
