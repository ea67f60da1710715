#include "model/game_change.h"

// Until staging lands each file is still replaced whole on its own.
void BeginGameChange() {}
void CommitGameChange() {}
