// Default notification handler: objects that care about a publisher override it.
#include "Subscriber.h"

void CSubscriber::MessageFromPublisher(CObject*, const char*) {}
