// Default notification handler: objects that care about a publisher override it.
#include "runtime/Subscriber.h"

void CSubscriber::MessageFromPublisher(CObject*, const char*) {}
