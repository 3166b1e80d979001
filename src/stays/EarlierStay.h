#pragma once

class Dataset;

// A returning guest: a new stay in room `roomId`, arriving now, copied from the earlier stay on
// the current row of `stays` (the guest dataset); the earlier row is left as it is. The new row
// is posted and current afterwards.
void copyEarlierStay(Dataset &stays, int roomId);
