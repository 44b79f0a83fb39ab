#pragma once

namespace murvo {

class ModelContext;
class UserDefaults;

// Moves the dictionary-category settings of older versions (an icon per category and the
// renames and deletions of built-in categories, kept in two user-defaults dictionaries)
// into category records once, moves the words of renamed or deleted built-in categories,
// and gives every other built-in category a record with its default icon (also on a fresh
// install). Called at every launch; once done, it returns at once.
//
// The work is saved in one job context. Only after that save succeeded are the old keys
// removed and the done flag set; after a failure nothing is kept and the next launch
// tries again with the old data.
class DictionaryCategoryMigration {
public:
    static void migrate(ModelContext& context);
    static void migrate(ModelContext& context, UserDefaults& defaults);
};

}  // namespace murvo
