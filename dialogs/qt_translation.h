#pragma once

// Qt's own texts (file dialogs, standard buttons, the context menus of edits)
// in Polish, and the Polish locale for what Qt formats itself. Start-up and
// the snapshot tool call it once; true when Qt's Polish translation was found.
namespace qel {

bool InstallQtTranslation();

}  // namespace qel
