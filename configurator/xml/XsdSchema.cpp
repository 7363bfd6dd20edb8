/*
 * Holds the XML Schema of the bench document as one raw string literal and hands out copies of it.
 * The validator loads this text as an in-memory grammar and, because it ignores the document's own
 * schema location hints, checks every bench document against this schema alone. The schema
 * requires the root KORVAN_CONFIGURATION to hold a physical architecture (equipments, cards,
 * ports, optional port links) and then a logical architecture (optional applications, then traffic
 * routes). It checks form only: hex and name patterns, EQUIPMENT.CARD.PORT paths, enumerations and
 * element counts. Bit widths stated in its documentation texts are not enforced, because hexValue
 * admits up to 16 digits: eqpPhyNum="0x1FF" passes validation.
 */
#include "xml/XsdSchema.h"

namespace mwr {

namespace {

// The schema of the bench document. Every attribute and named simple type carries a one-line
// documentation so that the text written by `-x` explains itself to users.
const char* const XSD_TEXT = R"xsd(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:annotation><xs:documentation>Bench description read by korvan_meshwright: physical architecture (equipments, cards, ports, links) and logical architecture (applications, traffic routes).</xs:documentation></xs:annotation>
  <xs:element name="KORVAN_CONFIGURATION" type="KORVAN_CONFIGURATION_Type"/>
  <xs:simpleType name="hexValue">
    <xs:annotation><xs:documentation>Hexadecimal number written with the 0x prefix, 1 to 16 digits.</xs:documentation></xs:annotation>
    <xs:restriction base="xs:string">
      <xs:pattern value="0x[0-9A-Fa-f]{1,16}"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="nameValue">
    <xs:annotation><xs:documentation>Name of a port, application, message or variable: 1 to 50 letters, digits, '_' or '/'.</xs:documentation></xs:annotation>
    <xs:restriction base="xs:string">
      <xs:pattern value="[0-9A-Za-z_/]{1,50}"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="portNameLinkedValue">
    <xs:annotation><xs:documentation>Full port name EQUIPMENT.CARD.PORT.</xs:documentation></xs:annotation>
    <xs:restriction base="xs:string">
      <xs:pattern value="[0-9A-Za-z_/]{1,50}.[0-9A-Za-z_/]{1,50}.[0-9A-Za-z_/]{1,50}"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="choiceValue">
    <xs:annotation><xs:documentation>Yes or No.</xs:documentation></xs:annotation>
    <xs:restriction base="xs:string">
      <xs:enumeration value="Yes"/>
      <xs:enumeration value="No"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="storageMethod">
    <xs:annotation><xs:documentation>How frames are stored at the transmitter and at the receivers.</xs:documentation></xs:annotation>
    <xs:restriction base="xs:string">
      <xs:enumeration value="queue2queue"/>
      <xs:enumeration value="queue2sample"/>
      <xs:enumeration value="sample2queue"/>
      <xs:enumeration value="sample2sample"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="timerValue">
    <xs:annotation><xs:documentation>PCI timer period in milliseconds.</xs:documentation></xs:annotation>
    <xs:restriction base="xs:integer">
      <xs:enumeration value="1"/>
      <xs:enumeration value="2"/>
      <xs:enumeration value="4"/>
      <xs:enumeration value="8"/>
      <xs:enumeration value="16"/>
      <xs:enumeration value="32"/>
      <xs:enumeration value="64"/>
      <xs:enumeration value="128"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="interfaceIdValue">
    <xs:annotation><xs:documentation>AFDX interface identifier, network A (0x1) or B (0x2).</xs:documentation></xs:annotation>
    <xs:restriction base="xs:string">
      <xs:enumeration value="0x1"/>
      <xs:enumeration value="0x2"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="bagValue">
    <xs:annotation><xs:documentation>Bandwidth allocation gap in milliseconds.</xs:documentation></xs:annotation>
    <xs:restriction base="xs:string">
      <xs:enumeration value="0x0"/>
      <xs:enumeration value="0x1"/>
      <xs:enumeration value="0x2"/>
      <xs:enumeration value="0x4"/>
      <xs:enumeration value="0x8"/>
      <xs:enumeration value="0x10"/>
      <xs:enumeration value="0x20"/>
      <xs:enumeration value="0x40"/>
      <xs:enumeration value="0x80"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="ARINC429_MODE">
    <xs:annotation><xs:documentation>Transmission mode of an ARINC 429 port.</xs:documentation></xs:annotation>
    <xs:restriction base="xs:string">
      <xs:enumeration value="PERIODIC"/>
      <xs:enumeration value="TRANSPARENT"/>
      <xs:enumeration value="MAX_MESSAGE"/>
      <xs:enumeration value="MAX_DATA_PAYLOAD_LENGTH"/>
      <xs:enumeration value="GAP"/>
      <xs:enumeration value="A429_LABEL"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="IPv4Address">
    <xs:annotation><xs:documentation>Dotted decimal IPv4 address.</xs:documentation></xs:annotation>
    <xs:restriction base="xs:string">
      <xs:pattern value="((1?[0-9]?[0-9]|2[0-4][0-9]|25[0-5])\.){3}(1?[0-9]?[0-9]|2[0-4][0-9]|25[0-5])"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="MACAddress">
    <xs:annotation><xs:documentation>MAC address, six hexadecimal bytes separated by ':'.</xs:documentation></xs:annotation>
    <xs:restriction base="xs:string">
      <xs:pattern value="([0-9A-Fa-f]{2}[:-]){5}([0-9A-Fa-f]{2})"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="gateValue">
    <xs:annotation><xs:documentation>State of the eight traffic gates, gate 7 first: O open, C closed.</xs:documentation></xs:annotation>
    <xs:restriction base="xs:string">
      <xs:pattern value="([O|C|o|c]){8}"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="dataRate">
    <xs:annotation><xs:documentation>ARINC 429 speed: high speed 100 kbit/s, low speed 12.5 or 50 kbit/s.</xs:documentation></xs:annotation>
    <xs:restriction base="xs:string">
      <xs:enumeration value="highSpeed"/>
      <xs:enumeration value="lowSpeed"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="a825DataRate">
    <xs:annotation><xs:documentation>ARINC 825 (CAN) bit rate.</xs:documentation></xs:annotation>
    <xs:restriction base="xs:string">
      <xs:enumeration value="1Mb"/>
      <xs:enumeration value="500Kb"/>
      <xs:enumeration value="250Kb"/>
      <xs:enumeration value="125Kb"/>
      <xs:enumeration value="83.33Kb"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="bitUsage">
    <xs:annotation><xs:documentation>Use of the 32nd bit of an ARINC 429 word.</xs:documentation></xs:annotation>
    <xs:restriction base="xs:string">
      <xs:enumeration value="data"/>
      <xs:enumeration value="parity"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="parity">
    <xs:annotation><xs:documentation>ARINC 429 parity.</xs:documentation></xs:annotation>
    <xs:restriction base="xs:string">
      <xs:enumeration value="odd"/>
      <xs:enumeration value="even"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:complexType name="KORVAN_CONFIGURATION_Type">
    <xs:sequence>
      <xs:element name="PHYSICAL_ARCHITECTURE" type="PHYSICAL_ARCHITECTURE_Type"/>
      <xs:element name="LOGICAL_ARCHITECTURE" type="LOGICAL_ARCHITECTURE_Type"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="PHYSICAL_ARCHITECTURE_Type">
    <xs:sequence>
      <xs:element name="EQUIPMENTS_LIST" type="EQUIPMENTS_LIST_Type"/>
      <xs:element name="PORTS_LINKS_LIST" type="PORTS_LINKS_LIST_Type" minOccurs="0"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="EQUIPMENTS_LIST_Type">
    <xs:sequence>
      <xs:element name="EQUIPMENT" type="EQUIPMENT_Type" maxOccurs="256"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="EQUIPMENT_Type">
    <xs:sequence>
      <xs:element name="CARDS_LIST" type="CARDS_LIST_Type"/>
    </xs:sequence>
    <xs:attribute name="eqpName" type="xs:string" use="required">
      <xs:annotation><xs:documentation>Equipment name, unique in the bench.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="eqpType" use="required">
      <xs:annotation><xs:documentation>Equipment kind: rack, korvan switch or host computer.</xs:documentation></xs:annotation>
      <xs:simpleType>
        <xs:restriction base="xs:string">
          <xs:enumeration value="rack"/>
          <xs:enumeration value="korvanswitch"/>
          <xs:enumeration value="host"/>
        </xs:restriction>
      </xs:simpleType>
    </xs:attribute>
    <xs:attribute name="eqpPhyNum" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Physical number of the equipment, 8 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="CARDS_LIST_Type">
    <xs:sequence>
      <xs:element name="CARD" type="CARD_Type" maxOccurs="unbounded"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="CARD_Type">
    <xs:sequence>
      <xs:element name="PORTS_LIST" type="PORTS_LIST_Type"/>
    </xs:sequence>
    <xs:attribute name="cardName" type="xs:string" use="required">
      <xs:annotation><xs:documentation>Card name, unique in its equipment.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="isPtpGrandMaster" type="choiceValue" use="optional">
      <xs:annotation><xs:documentation>The card is the boundary-clock PTP grand master.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="isTsnPtpGrandMaster" type="choiceValue" use="optional">
      <xs:annotation><xs:documentation>The card is the TSN (transparent clock) PTP grand master.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="cardType" use="required">
      <xs:annotation><xs:documentation>Card kind.</xs:documentation></xs:annotation>
      <xs:simpleType>
        <xs:restriction base="xs:string">
          <xs:enumeration value="KorvanBS"/>
          <xs:enumeration value="KorvanLS"/>
          <xs:enumeration value="KorvanPCI"/>
          <xs:enumeration value="Extern"/>
        </xs:restriction>
      </xs:simpleType>
    </xs:attribute>
    <xs:attribute name="cardPhyNum" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Physical number of the card in its equipment, 8 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="korvanId" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Card identifier, 16 bits; given by the configurator when absent.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="maxSkew" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Maximum skew, 16 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="cardLSBMask" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Status report mask of the 32 least significant status bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="cardMSBMask" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Status report mask of the 32 most significant status bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="bwLimit1" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Bandwidth limit 1, 16 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="bwLimit2" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Bandwidth limit 2, 16 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="bwLimit3" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Bandwidth limit 3, 16 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="PORTS_LIST_Type">
    <xs:sequence>
      <xs:element name="PORT" type="PORT_Type" maxOccurs="unbounded"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="PORT_Type">
    <xs:sequence>
      <xs:element name="PORT_PARAMETERS" type="PORT_PARAMETERS_Type" minOccurs="0"/>
      <xs:element name="RESTRICTIVE_PORT_CONSUMERS_LIST" type="RESTRICTIVE_PORT_CONSUMERS_LIST_Type" minOccurs="0"/>
      <xs:element name="DISCRET_PARAMETERS" type="DISCRET_PARAMETERS_Type" minOccurs="0"/>
      <xs:element name="PCI_PARAMETERS" type="PCI_PARAMETERS_Type" minOccurs="0"/>
      <xs:element name="MIL1553_PARAMETERS" type="MIL1553_PARAMETERS_Type" minOccurs="0"/>
      <xs:element name="FIBER_CHANNEL_PARAMETERS" type="FIBER_CHANNEL_PARAMETERS_Type" minOccurs="0"/>
      <xs:element name="A664P7_PARAMETERS" type="A664P7_PORT_PARAMETERS_Type" minOccurs="0"/>
      <xs:element name="ARINC825_PORT_PARAMETERS" type="ARINC825_PORT_PARAMETERS_Type" minOccurs="0"/>
      <xs:element name="ARINC429_PORT_PARAMETERS" type="ARINC429_PORT_PARAMETERS_Type" minOccurs="0"/>
      <xs:element name="TSN_PORT_PARAMETERS" type="TSN_PORT_PARAMETERS_Type" minOccurs="0"/>
    </xs:sequence>
    <xs:attribute name="portName" type="nameValue" use="required">
      <xs:annotation><xs:documentation>Port name, unique in its card; the configuration file keeps 12 characters.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="portType" use="required">
      <xs:annotation><xs:documentation>Port kind.</xs:documentation></xs:annotation>
      <xs:simpleType>
        <xs:restriction base="xs:string">
          <xs:enumeration value="A664P7"/>
          <xs:enumeration value="KORVAN"/>
          <xs:enumeration value="DISCRET"/>
          <xs:enumeration value="ETH"/>
          <xs:enumeration value="TSN"/>
          <xs:enumeration value="EXTERN"/>
          <xs:enumeration value="FIBER_CHANNEL"/>
          <xs:enumeration value="MIL1553"/>
          <xs:enumeration value="ARINC825"/>
          <xs:enumeration value="ARINC429"/>
          <xs:enumeration value="PCI"/>
          <xs:enumeration value="ARM"/>
        </xs:restriction>
      </xs:simpleType>
    </xs:attribute>
    <xs:attribute name="portPhyNum" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Physical number of the port in its card, 4 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="portState" use="optional">
      <xs:annotation><xs:documentation>Port in use (On, the default) or not.</xs:documentation></xs:annotation>
      <xs:simpleType>
        <xs:restriction base="xs:string">
          <xs:enumeration value="On"/>
          <xs:enumeration value="Off"/>
        </xs:restriction>
      </xs:simpleType>
    </xs:attribute>
    <xs:attribute name="ptpActive" use="optional">
      <xs:annotation><xs:documentation>PTP clock synchronisation active on the port (default Off).</xs:documentation></xs:annotation>
      <xs:simpleType>
        <xs:restriction base="xs:string">
          <xs:enumeration value="On"/>
          <xs:enumeration value="Off"/>
        </xs:restriction>
      </xs:simpleType>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="PORT_PARAMETERS_Type">
    <xs:attribute name="portLSBMask" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Port status report mask of the 32 least significant bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="portMSBMask" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Port status report mask of the 32 most significant bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="statusReportMonitor" use="optional">
      <xs:annotation><xs:documentation>The port status is monitored in the status report.</xs:documentation></xs:annotation>
      <xs:simpleType>
        <xs:restriction base="xs:string">
          <xs:enumeration value="On"/>
          <xs:enumeration value="Off"/>
        </xs:restriction>
      </xs:simpleType>
    </xs:attribute>
    <xs:attribute name="portFreq" use="optional">
      <xs:annotation><xs:documentation>Port speed (default 1G).</xs:documentation></xs:annotation>
      <xs:simpleType>
        <xs:restriction base="xs:string">
          <xs:enumeration value="10M"/>
          <xs:enumeration value="100M"/>
          <xs:enumeration value="1G"/>
          <xs:enumeration value="10G"/>
        </xs:restriction>
      </xs:simpleType>
    </xs:attribute>
    <xs:attribute name="minRXIFG" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Minimum RX inter-frame gap in RX clock cycles: 0, or at least 12 at 1G and 4 at other speeds.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="isBackbone" type="choiceValue" use="optional">
      <xs:annotation><xs:documentation>The port is a backbone port.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="RESTRICTIVE_PORT_CONSUMERS_LIST_Type">
    <xs:sequence>
      <xs:element name="RESTRICTIVE_PORT" type="RESTRICTIVE_PORT_Type" maxOccurs="unbounded"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="RESTRICTIVE_PORT_Type">
    <xs:attribute name="portName" type="nameValue" use="required">
      <xs:annotation><xs:documentation>Name of a port of the same card that alone may consume what arrives on this port.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="DISCRET_PARAMETERS_Type">
    <xs:attribute name="eventDataMaskIn" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Event data input mask, 8 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="cyclicDataMaskIn" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Cyclic data input mask, 8 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="eventDataMaskOut" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Event data output mask, 8 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="cyclicDataMaskOut" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Cyclic data output mask, 8 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="nbBuffer" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Number of data bytes in a discrete frame minus 1, 16 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="producerId" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Producer identifier, 16 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="cycleLength" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Cycle length, 48 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="discretDirectionActivated" type="choiceValue" use="optional">
      <xs:annotation><xs:documentation>Direction control of the discrete lines is active.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="PCI_PARAMETERS_Type">
    <xs:attribute name="timer0Period" type="choiceValue" use="optional">
      <xs:annotation><xs:documentation>PCI timer 0 is in use.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="timer1Period" type="timerValue" use="optional">
      <xs:annotation><xs:documentation>Period of PCI timer 1 in milliseconds.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="timer2Period" type="timerValue" use="optional">
      <xs:annotation><xs:documentation>Period of PCI timer 2 in milliseconds.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="timer3Period" type="timerValue" use="optional">
      <xs:annotation><xs:documentation>Period of PCI timer 3 in milliseconds.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="timer4Period" type="timerValue" use="optional">
      <xs:annotation><xs:documentation>Period of PCI timer 4 in milliseconds.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="timer5Period" type="timerValue" use="optional">
      <xs:annotation><xs:documentation>Period of PCI timer 5 in milliseconds.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="MIL1553_PARAMETERS_Type">
    <xs:attribute name="prodId" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Producer identifier, 16 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="sequenceNumber" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Sequence number, 16 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="clockCycle" type="hexValue" use="required">
      <xs:annotation><xs:documentation>No-response time-out in 100 MHz clock cycles, 16 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="FIBER_CHANNEL_PARAMETERS_Type">
    <xs:attribute name="ipConfiguration" type="hexValue" use="required">
      <xs:annotation><xs:documentation>IP configuration word, 16 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="maxFrameLength" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Maximum frame length in bytes, up to 4096.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="fifoReceiveFullTreshold" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Receive FIFO full threshold, 32 bits; 0 disables the flag.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="fifoTransmitFullTreshold" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Transmit FIFO full threshold, 32 bits; 0 disables the flag.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="fifoTransmitEmptyTreshold" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Transmit FIFO empty threshold, 32 bits; 0 disables the flag.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="fifoReceiveAlmostEmptyTreshold" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Receive FIFO almost empty threshold, 32 bits; 0 disables the flag.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="fifoReceiveAlmostFullTreshold" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Receive FIFO almost full threshold, 32 bits; 0 disables the flag.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="fifoTransmitAlmostEmptyTreshold" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Transmit FIFO almost empty threshold, 32 bits; 0 disables the flag.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="fifoTransmitAlmostFullTreshold" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Transmit FIFO almost full threshold, 32 bits; 0 disables the flag.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="initializationTimerValue" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Initialisation timer in transmit clock cycles, 32 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="eventTimeoutValue" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Event time-out in transmit clock cycles, 32 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="A664P7_PORT_PARAMETERS_Type">
    <xs:attribute name="maxDelay" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Maximum delay, 16 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="highPriorityBufferSize" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>High priority buffer size, 1 to 511; the two sizes add up to 512 at most.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="lowPriorityBufferSize" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Low priority buffer size, 1 to 511; the two sizes add up to 512 at most.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="networkId" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Network identifier, 4 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="interFaceId" type="interfaceIdValue" use="optional">
      <xs:annotation><xs:documentation>Interface identifier, 0x1 or 0x2.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="sideId" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Side identifier, 3 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="locationId" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Location identifier, 5 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="ARINC825_PORT_PARAMETERS_Type">
    <xs:attribute name="producerID" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Producer identifier, 16 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="cycleTime" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Cycle time in multiples of 100 microseconds, 7 bits; not 0 in cyclic mode.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="maxNbFrame" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Frames per korvan object, 7 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="cyclicMode" type="choiceValue" use="required">
      <xs:annotation><xs:documentation>Cyclic transmission mode.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="listenOnlyMode" type="choiceValue" use="required">
      <xs:annotation><xs:documentation>Listen-only mode.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="selfTestEnable" type="choiceValue" use="required">
      <xs:annotation><xs:documentation>Self test mode.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="clockActivated" type="choiceValue" use="required">
      <xs:annotation><xs:documentation>Clock output activated.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="acceptanceFilterMode" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Acceptance filter, 1 bit: 0 two 16-bit filters, 1 one 32-bit filter.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="clockDivider" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Clock divider, 3 bits: 0 to 6 divide by 2, 4, ..., 14; 7 not divided.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="dataRate" type="a825DataRate" use="optional">
      <xs:annotation><xs:documentation>Bit rate.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="ARINC429_PORT_PARAMETERS_Type">
    <xs:attribute name="producerID" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Producer identifier, 16 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="cycleTime" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Cycle time in multiples of 100 microseconds, 7 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="maxNbFrame" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Frames per korvan object, 7 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="mode" type="ARINC429_MODE" use="required">
      <xs:annotation><xs:documentation>Transmission mode.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="is50kbpsLowSpeed" type="choiceValue" use="required">
      <xs:annotation><xs:documentation>Low speed is 50 kbit/s instead of 12.5 kbit/s.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="txDataRate" type="dataRate" use="required">
      <xs:annotation><xs:documentation>Transmit speed.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="rxDataRate" type="dataRate" use="required">
      <xs:annotation><xs:documentation>Receive speed.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="txBit32Usage" type="bitUsage" use="required">
      <xs:annotation><xs:documentation>Use of the 32nd bit of transmitted words.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="rxBit32Usage" type="bitUsage" use="required">
      <xs:annotation><xs:documentation>Use of the 32nd bit of received words.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="txParity" type="parity" use="required">
      <xs:annotation><xs:documentation>Parity of transmitted words.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="rxParity" type="parity" use="required">
      <xs:annotation><xs:documentation>Parity of received words.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="sdiCompare" type="choiceValue" use="required">
      <xs:annotation><xs:documentation>Received words are filtered on their SDI bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="sdiBit9" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Expected SDI bit 9.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="sdiBit10" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Expected SDI bit 10.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="TSN_PORT_PARAMETERS_Type">
    <xs:sequence>
      <xs:element name="TSN_ADMIN_CONTROL_LIST" type="TSN_ADMIN_CONTROL_LIST_Type"/>
    </xs:sequence>
    <xs:attribute name="adminBaseTimeNs" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Base time of the gate schedule, nanoseconds part, 32 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="adminBaseTimeSec" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Base time of the gate schedule, seconds part, 48 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="adminCycleTimeNs" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Cycle time of the gate schedule, nanoseconds part, 32 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="adminCycleTimeSec" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Cycle time of the gate schedule, seconds part, 16 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="TSN_ADMIN_CONTROL_LIST_Type">
    <xs:sequence>
      <xs:element name="TSN_ADMIN_CONTROL" type="TSN_ADMIN_CONTROL_Type" maxOccurs="64"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="TSN_ADMIN_CONTROL_Type">
    <xs:attribute name="slot" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Slot number, 0x00 to 0x3F, unique in the list; slot 0x0 is required.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="slotDuration" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Slot duration in nanoseconds, 32 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="perTraficGate" type="gateValue" use="required">
      <xs:annotation><xs:documentation>Eight O/C letters, gate 7 first, gate 0 last.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="PORTS_LINKS_LIST_Type">
    <xs:sequence>
      <xs:element name="PORTS_LINK" type="PORTS_LINK_Type" minOccurs="0" maxOccurs="unbounded"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="PORTS_LINK_Type">
    <xs:attribute name="portName1" type="portNameLinkedValue" use="required">
      <xs:annotation><xs:documentation>First port of the link, EQUIPMENT.CARD.PORT.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="portName2" type="portNameLinkedValue" use="required">
      <xs:annotation><xs:documentation>Second port of the link, EQUIPMENT.CARD.PORT.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="LOGICAL_ARCHITECTURE_Type">
    <xs:sequence>
      <xs:element name="APPLICATIONS_LIST" type="APPLICATIONS_LIST_Type" minOccurs="0"/>
      <xs:element name="TRAFFIC_ROUTES_LIST" type="TRAFFIC_ROUTES_LIST_Type"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="APPLICATIONS_LIST_Type">
    <xs:sequence>
      <xs:element name="APPLICATION" type="APPLICATION_Type" minOccurs="0" maxOccurs="unbounded"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="APPLICATION_Type">
    <xs:attribute name="appName" type="nameValue" use="required">
      <xs:annotation><xs:documentation>Application name, unique in the bench.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="hostCard" type="xs:string" use="required">
      <xs:annotation><xs:documentation>Card that hosts the application, EQUIPMENT.CARD.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="appType" use="required">
      <xs:annotation><xs:documentation>Application kind.</xs:documentation></xs:annotation>
      <xs:simpleType>
        <xs:restriction base="xs:string">
          <xs:enumeration value="lynkwrApp"/>
          <xs:enumeration value="overseer"/>
          <xs:enumeration value="externApp"/>
          <xs:enumeration value="vxworksApex"/>
          <xs:enumeration value="vxworksIos"/>
        </xs:restriction>
      </xs:simpleType>
    </xs:attribute>
    <xs:attribute name="dataMode" use="optional">
      <xs:annotation><xs:documentation>Cyclic (the default) or notified data access.</xs:documentation></xs:annotation>
      <xs:simpleType>
        <xs:restriction base="xs:string">
          <xs:enumeration value="cyclic"/>
          <xs:enumeration value="notified"/>
        </xs:restriction>
      </xs:simpleType>
    </xs:attribute>
    <xs:attribute name="appPeriod" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Period in milliseconds; with a PCI timer one of 0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x100.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="timerType" use="optional">
      <xs:annotation><xs:documentation>Clock of the cycle: processor clock or PCI card timer (the default).</xs:documentation></xs:annotation>
      <xs:simpleType>
        <xs:restriction base="xs:string">
          <xs:enumeration value="CPU"/>
          <xs:enumeration value="PCI"/>
        </xs:restriction>
      </xs:simpleType>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="TRAFFIC_ROUTES_LIST_Type">
    <xs:sequence>
      <xs:element name="TRAFFIC_ROUTE" type="TRAFFIC_ROUTE_Type" maxOccurs="4094"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="TRAFFIC_ROUTE_Type">
    <xs:sequence>
      <xs:element name="MESSAGE_LIST" type="MESSAGE_LIST_Type" minOccurs="0"/>
      <xs:element name="RECEIVERS_PORTS_LIST" type="RECEIVERS_PORTS_LIST_Type"/>
      <xs:element name="CONSUMERS_APPLICATIONS_LIST" type="CONSUMERS_APPLICATIONS_LIST_Type" minOccurs="0"/>
      <xs:element name="DETERMINIST_PARAMETERS" type="DETERMINIST_PARAMETERS_Type" minOccurs="0"/>
      <xs:choice minOccurs="0">
        <xs:element name="A664P7_PARAMETERS" type="A664P7_PARAMETERS_Type"/>
        <xs:element name="ETH_PARAMETERS" type="ETH_PARAMETERS_Type"/>
        <xs:element name="ARINC825_PARAMETERS" type="ARINC825_PARAMETERS_Type"/>
        <xs:element name="ARINC429_LABELS_LIST" type="ARINC429_LABELS_LIST_Type"/>
      </xs:choice>
    </xs:sequence>
    <xs:attribute name="generateReturnRoute" type="choiceValue" use="optional">
      <xs:annotation><xs:documentation>A return route from the receivers to the transmitter is generated.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="routeKorvanId" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Route identifier, 0x1001 to 0xFFFF; given by the configurator when absent.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="bandwidth" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Bandwidth of the route.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="interframe" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Gap between two frames of the route.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="storageMethod" type="storageMethod" use="required">
      <xs:annotation><xs:documentation>Storage of the frames at both ends.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="frameSize" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Frame size in bytes, 32 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="nbBuffers" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Number of frame buffers; at least 2 for queue2queue.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="type" use="required">
      <xs:annotation><xs:documentation>Route kind.</xs:documentation></xs:annotation>
      <xs:simpleType>
        <xs:restriction base="xs:string">
          <xs:enumeration value="A664P7"/>
          <xs:enumeration value="KORVAN"/>
          <xs:enumeration value="DISCRET"/>
          <xs:enumeration value="MIL1553"/>
          <xs:enumeration value="ARINC825"/>
          <xs:enumeration value="ARINC429"/>
          <xs:enumeration value="FIBER_CHANNEL"/>
          <xs:enumeration value="TSN"/>
          <xs:enumeration value="ETH"/>
        </xs:restriction>
      </xs:simpleType>
    </xs:attribute>
    <xs:attribute name="transmitterPortName" type="portNameLinkedValue" use="required">
      <xs:annotation><xs:documentation>Transmitter port, EQUIPMENT.CARD.PORT.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="producerAppName" type="nameValue" use="optional">
      <xs:annotation><xs:documentation>Application that produces the route's messages.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="MESSAGE_LIST_Type">
    <xs:sequence>
      <xs:element name="MESSAGE" type="MESSAGE_Type" maxOccurs="unbounded"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="MESSAGE_Type">
    <xs:sequence>
      <xs:element name="VARIABLE_LIST" type="VARIABLE_LIST_Type" minOccurs="0"/>
    </xs:sequence>
    <xs:attribute name="nbBufferApp" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Application buffers of the message; defaults to the route's nbBuffers.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="dataName" type="nameValue" use="required">
      <xs:annotation><xs:documentation>Message name, unique in its route.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="payloadSize" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Payload size in bytes, 32 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="typeIn" use="optional">
      <xs:annotation><xs:documentation>How the consumer reads the message (default ONE_READING).</xs:documentation></xs:annotation>
      <xs:simpleType>
        <xs:restriction base="xs:string">
          <xs:enumeration value="POLLING"/>
          <xs:enumeration value="ONE_READING"/>
        </xs:restriction>
      </xs:simpleType>
    </xs:attribute>
    <xs:attribute name="typeOut" use="optional">
      <xs:annotation><xs:documentation>How the producer writes the message (default SAMPLING).</xs:documentation></xs:annotation>
      <xs:simpleType>
        <xs:restriction base="xs:string">
          <xs:enumeration value="SAMPLING"/>
          <xs:enumeration value="QUEUEING"/>
        </xs:restriction>
      </xs:simpleType>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="VARIABLE_LIST_Type">
    <xs:sequence>
      <xs:element name="VARIABLE" type="VARIABLE_Type" maxOccurs="unbounded"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="VARIABLE_Type">
    <xs:attribute name="varName" type="nameValue" use="required">
      <xs:annotation><xs:documentation>Variable name, unique in its message.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="offset" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Offset of the variable in the payload, 32 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="varType" type="nameValue" use="required">
      <xs:annotation><xs:documentation>Variable type: int, short or char.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="RECEIVERS_PORTS_LIST_Type">
    <xs:sequence>
      <xs:element name="RECEIVER_PORT" type="RECEIVER_PORT_Type" maxOccurs="unbounded"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="RECEIVER_PORT_Type">
    <xs:attribute name="receiverPortName" type="portNameLinkedValue" use="required">
      <xs:annotation><xs:documentation>Receiver port, EQUIPMENT.CARD.PORT.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="CONSUMERS_APPLICATIONS_LIST_Type">
    <xs:sequence>
      <xs:element name="CONSUMER_APPLICATION" type="CONSUMER_APPLICATION_Type" maxOccurs="unbounded"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="CONSUMER_APPLICATION_Type">
    <xs:attribute name="consumerAppName" type="nameValue" use="required">
      <xs:annotation><xs:documentation>Application that consumes the route's messages.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="A664P7_PARAMETERS_Type">
    <xs:attribute name="usePortA664P7" type="choiceValue" use="optional">
      <xs:annotation><xs:documentation>The route uses the AFDX parameters of its ports.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="redundantVL" type="choiceValue" use="optional">
      <xs:annotation><xs:documentation>The virtual link is sent on both networks.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="redundancyManagement" type="choiceValue" use="optional">
      <xs:annotation><xs:documentation>Redundancy management at the receivers.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="snIntegrityCheck" type="choiceValue" use="optional">
      <xs:annotation><xs:documentation>Sequence number integrity check at the receivers.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="mac_src" type="MACAddress" use="optional">
      <xs:annotation><xs:documentation>Source MAC address.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="ip_src" type="IPv4Address" use="optional">
      <xs:annotation><xs:documentation>Source IP address.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="ip_dst" type="IPv4Address" use="optional">
      <xs:annotation><xs:documentation>Destination IP address.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="udp_dst" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Destination UDP port.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="udp_src" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Source UDP port.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="vlNum" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Virtual link number, 16 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="priority" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Virtual link priority, 1 bit.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="DETERMINIST_PARAMETERS_Type">
    <xs:attribute name="bag" type="bagValue" use="required">
      <xs:annotation><xs:documentation>Bandwidth allocation gap.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="bagOrder" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Order of the route within its bandwidth allocation gap, 8 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="jitter" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Maximum jitter, 8 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="lmax" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Maximum frame length in bytes, 11 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="lmin" type="hexValue" use="required">
      <xs:annotation><xs:documentation>Minimum frame length in bytes, 11 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="ETH_PARAMETERS_Type">
    <xs:attribute name="mac_src" type="MACAddress" use="required">
      <xs:annotation><xs:documentation>Source MAC address.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="mac_dst" type="MACAddress" use="required">
      <xs:annotation><xs:documentation>Destination MAC address.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="ip_src" type="IPv4Address" use="required">
      <xs:annotation><xs:documentation>Source IP address.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="ip_dst" type="IPv4Address" use="required">
      <xs:annotation><xs:documentation>Destination IP address.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="ip_mask_src" type="IPv4Address" use="optional">
      <xs:annotation><xs:documentation>Source network mask (default 255.255.255.0).</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="ip_mask_dst" type="IPv4Address" use="optional">
      <xs:annotation><xs:documentation>Destination network mask (default 255.255.255.0).</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="arp_support" type="choiceValue" use="optional">
      <xs:annotation><xs:documentation>ARP frames are carried.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="udp_support" type="choiceValue" use="optional">
      <xs:annotation><xs:documentation>UDP frames are carried.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="tcp_support" type="choiceValue" use="optional">
      <xs:annotation><xs:documentation>TCP frames are carried.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="icmp_support" type="choiceValue" use="optional">
      <xs:annotation><xs:documentation>ICMP frames are carried.</xs:documentation></xs:annotation>
    </xs:attribute>
    <xs:attribute name="isDeterminist" type="choiceValue" use="required">
      <xs:annotation><xs:documentation>The route follows its determinist parameters.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="ARINC825_PARAMETERS_Type">
    <xs:attribute name="arinc825_id" type="hexValue" use="required">
      <xs:annotation><xs:documentation>ARINC 825 (CAN) identifier.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
  <xs:complexType name="ARINC429_LABELS_LIST_Type">
    <xs:sequence>
      <xs:element name="ARINC429_LABEL" type="ARINC429_LABEL_Type" maxOccurs="unbounded"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="ARINC429_LABEL_Type">
    <xs:attribute name="id" type="hexValue" use="optional">
      <xs:annotation><xs:documentation>Label number, 8 bits.</xs:documentation></xs:annotation>
    </xs:attribute>
  </xs:complexType>
</xs:schema>
)xsd";

} // namespace

// Builds a new std::string from the literal on each call, so callers may keep or change their copy
// freely. In validateXMLBody the result is a temporary bound to loadEmbeddedSchema's parameter. It
// lives only until that call returns, so the grammar has to be parsed and cached within
// loadGrammar, which is called with caching on. Uniqueness stated in the documentation texts
// (equipment names, card names, message and variable names) is not declared as xs:unique or
// xs:key, so validation alone never rejects such duplicates.
std::string getXsdString() { return XSD_TEXT; }

} // namespace mwr
