/*
 * Writes the XML of the application bench. Each AppDraft becomes an APPLICATION element and each
 * RouteDraft a TRAFFIC_ROUTE element, and appBench places these together with the first host's PCI
 * port text into the placeholders of the "apps.xml" template through benchText.
 */
#include "app_bench.h"

namespace benchtest {

std::string pciPort(const std::string& timerAttributes) {
    // timerAttributes is pasted inside PCI_PARAMETERS; with the default empty text, the element
    // has no attributes.
    return R"(              <PORT portName="PCI0" portType="PCI" portPhyNum="0x0">
                <PCI_PARAMETERS )" +
           timerAttributes + R"(/>
              </PORT>)";
}

namespace {
std::string applicationElement(const AppDraft& app) {
    // Every field is written as an attribute, including the default timerType "PCI".
    return "      <APPLICATION appName=\"" + app.name + "\" appType=\"" + app.type + "\" appPeriod=\"" +
           app.period + "\" hostCard=\"" + app.host + "\" timerType=\"" + app.timerType + "\"/>\n";
}

std::string routeElement(const RouteDraft& route) {
    std::string text = "      <TRAFFIC_ROUTE type=\"KORVAN\" storageMethod=\"sample2sample\""
                       " nbBuffers=\"0x1\" frameSize=\"" +
                       route.frameSize + "\" routeKorvanId=\"" + route.id + "\" transmitterPortName=\"" +
                       route.transmitter + "\"";
    // producerAppName is written only when it is set. The receiver list always holds the single
    // receiver, and the consumer list is written only when a consumer is named.
    if (!route.producer.empty())
        text += " producerAppName=\"" + route.producer + "\"";
    text += ">\n        <RECEIVERS_PORTS_LIST><RECEIVER_PORT receiverPortName=\"" + route.receiver +
            "\"/></RECEIVERS_PORTS_LIST>\n";
    if (!route.consumer.empty())
        text += "        <CONSUMERS_APPLICATIONS_LIST><CONSUMER_APPLICATION consumerAppName=\"" +
                route.consumer + "\"/></CONSUMERS_APPLICATIONS_LIST>\n";
    return text + "      </TRAFFIC_ROUTE>\n";
}
} // namespace

std::string appBench(const std::vector<AppDraft>& apps, const std::vector<RouteDraft>& routes,
                     const std::string& firstHostPciPort) {
    std::string appElements;
    for (const AppDraft& app : apps)
        appElements += applicationElement(app);
    std::string routeElements;
    for (const RouteDraft& route : routes)
        routeElements += routeElement(route);
    // Each placeholder of the template is replaced by its generated text; with no routes, @ROUTES@
    // becomes empty.
    return benchText(
        "apps.xml",
        {{"@H1_PCI_PORT@", firstHostPciPort}, {"@APPS@", appElements}, {"@ROUTES@", routeElements}});
}

} // namespace benchtest
