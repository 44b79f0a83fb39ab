<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="zh_TW">
<context>
    <name>Murvo</name>
    <message>
        <source>設定…</source>
        <translation>설정…</translation>
    </message>
    <message>
        <source>正式郵件</source>
        <translation>격식 있는 이메일</translation>
    </message>
    <message>
        <source>商務信件格式</source>
        <translation>비즈니스 서신 형식</translation>
    </message>
    <message>
        <source>隨性聊天</source>
        <translation>캐주얼 채팅</translation>
    </message>
    <message>
        <source>口語化輕鬆語氣</source>
        <translation>편안한 구어체</translation>
    </message>
    <message>
        <source>條列筆記</source>
        <translation>글머리 메모</translation>
    </message>
    <message>
        <source>條列式重點整理</source>
        <translation>요점을 목록으로 정리</translation>
    </message>
    <message>
        <source>Vibe Coding</source>
        <translation>Vibe Coding</translation>
    </message>
    <message>
        <source>對 AI 程式助理下指令</source>
        <translation>AI 코딩 도우미에게 지시</translation>
    </message>
    <message>
        <source>翻譯為英文</source>
        <translation>영어로 번역</translation>
    </message>
    <message>
        <source>自然流暢英文翻譯</source>
        <translation>자연스럽고 매끄러운 영어 번역</translation>
    </message>
    <message>
        <source>人名</source>
        <translation>인명</translation>
    </message>
    <message>
        <source>品牌 / 產品</source>
        <translation>브랜드 / 제품</translation>
    </message>
    <message>
        <source>客戶 / 廠商</source>
        <translation>고객 / 거래처</translation>
    </message>
    <message>
        <source>技術 / 專業</source>
        <translation>기술 / 전문</translation>
    </message>
    <message>
        <source>地點</source>
        <translation>장소</translation>
    </message>
    <message>
        <source>專案</source>
        <translation>프로젝트</translation>
    </message>
    <message>
        <source>就緒</source>
        <translation>준비됨</translation>
    </message>
    <message>
        <source>錄音中⋯</source>
        <translation>녹음 중…</translation>
    </message>
    <message>
        <source>輸入中⋯</source>
        <translation>입력 중…</translation>
    </message>
    <message>
        <source>處理中⋯</source>
        <translation>처리 중…</translation>
    </message>
    <message>
        <source>錯誤：</source>
        <translation>오류: </translation>
    </message>
    <message>
        <source>靜音輸入</source>
        <translation>무음 입력</translation>
    </message>
    <message>
        <source>打開 </source>
        <translation>열기 </translation>
    </message>
    <message>
        <source>結束 </source>
        <translation>종료 </translation>
    </message>
    <message>
        <source>檢查更新…</source>
        <translation>업데이트 확인…</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：</source>
        <translation>⚠️ 단축키 일시 사용 불가: </translation>
    </message>
    <message>
        <source>，前往處理</source>
        <translation> — 해결하기</translation>
    </message>
    <message>
        <source>麥克風</source>
        <translation>마이크</translation>
    </message>
    <message>
        <source>錄音需要</source>
        <translation>녹음에 필요</translation>
    </message>
    <message>
        <source>輔助使用</source>
        <translation>손쉬운 사용</translation>
    </message>
    <message>
        <source>快捷鍵與文字插入需要</source>
        <translation>단축키와 텍스트 입력에 필요</translation>
    </message>
    <message>
        <source>讀取輸入欄位與選取文字需要</source>
        <translation>입력란과 선택한 텍스트를 읽는 데 필요</translation>
    </message>
    <message>
        <source>螢幕錄製</source>
        <translation>화면 기록</translation>
    </message>
    <message>
        <source>螢幕上下文需要</source>
        <translation>화면 컨텍스트에 필요</translation>
    </message>
    <message>
        <source>部分功能需要設定</source>
        <translation>일부 기능은 설정이 필요합니다</translation>
    </message>
    <message>
        <source>前往設定</source>
        <translation>설정 열기</translation>
    </message>
    <message>
        <source>過去一年共 %1 字</source>
        <translation>지난 1년간 %1자</translation>
    </message>
    <message>
        <source>字</source>
        <translation>자</translation>
    </message>
    <message>
        <source>無使用</source>
        <translation>사용 없음</translation>
    </message>
    <message>
        <source>帳戶</source>
        <translation>계정</translation>
    </message>
    <message>
        <source>帳號</source>
        <translation>계정</translation>
    </message>
    <message>
        <source>尚未登入</source>
        <translation>로그인하지 않음</translation>
    </message>
    <message>
        <source>已登入</source>
        <translation>로그인됨</translation>
    </message>
    <message>
        <source>登入</source>
        <translation>로그인</translation>
    </message>
    <message>
        <source>登出</source>
        <translation>로그아웃</translation>
    </message>
    <message>
        <source>Murvo 用戶</source>
        <translation>Murvo 사용자</translation>
    </message>
    <message>
        <source>管理你的登入狀態</source>
        <translation>로그인 상태를 관리합니다</translation>
    </message>
    <message>
        <source>新版本 v%1 下載中…</source>
        <translation>v%1 다운로드 중…</translation>
    </message>
    <message>
        <source>新版本下載中…</source>
        <translation>새 버전 다운로드 중…</translation>
    </message>
    <message>
        <source>↻ 重新啟動更新到 v%1</source>
        <translation>↻ 다시 시작하여 v%1(으)로 업데이트</translation>
    </message>
    <message>
        <source>↻ 重新啟動以完成更新</source>
        <translation>↻ 다시 시작하여 업데이트 완료</translation>
    </message>
    <message>
        <source>重新啟動中…</source>
        <translation>다시 시작하는 중…</translation>
    </message>
    <message>
        <source>正在檢查更新…</source>
        <translation>업데이트 확인 중…</translation>
    </message>
    <message>
        <source>更新已就緒</source>
        <translation>업데이트 준비 완료</translation>
    </message>
    <message>
        <source>v%1 已準備好，重新啟動即可完成更新。</source>
        <translation>v%1이(가) 준비되었습니다. 다시 시작하면 업데이트가 완료됩니다.</translation>
    </message>
    <message>
        <source>安裝沒有完成，請再試一次。</source>
        <translation>설치가 완료되지 않았습니다. 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>正在下載更新</source>
        <translation>업데이트 다운로드 중</translation>
    </message>
    <message>
        <source>正在準備更新…</source>
        <translation>업데이트 준비 중…</translation>
    </message>
    <message>
        <source>v%1 已準備好安裝，重新啟動即可完成。</source>
        <translation>v%1을(를) 설치할 준비가 되었습니다. 다시 시작하면 완료됩니다.</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation>최신 버전입니다</translation>
    </message>
    <message>
        <source>%1 %2 是目前最新的版本。</source>
        <translation>%1 %2은(는) 최신 버전입니다.</translation>
    </message>
    <message>
        <source>無法檢查更新</source>
        <translation>업데이트를 확인할 수 없음</translation>
    </message>
    <message>
        <source>無法完成更新</source>
        <translation>업데이트를 완료할 수 없음</translation>
    </message>
    <message>
        <source>重新啟動</source>
        <translation>다시 시작</translation>
    </message>
    <message>
        <source>重試</source>
        <translation>다시 시도</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>新版本 v%1 已就緒</source>
        <translation>새 버전 v%1 준비 완료</translation>
    </message>
    <message>
        <source>新版本已就緒</source>
        <translation>새 버전 준비 완료</translation>
    </message>
    <message>
        <source>下載完成後，會在你離開電腦時自動重新啟動</source>
        <translation>다운로드가 끝나면 자리를 비운 동안 자동으로 다시 시작합니다</translation>
    </message>
    <message>
        <source>重新啟動即可完成更新，只需幾秒鐘</source>
        <translation>다시 시작하면 업데이트가 완료됩니다. 몇 초면 됩니다</translation>
    </message>
    <message>
        <source>立即重新啟動</source>
        <translation>지금 다시 시작</translation>
    </message>
    <message>
        <source>有新版本可用</source>
        <translation>새 버전을 사용할 수 있습니다</translation>
    </message>
    <message>
        <source>正在準備更新⋯</source>
        <translation>업데이트 준비 중⋯</translation>
    </message>
    <message>
        <source>新版本已準備好，重新啟動即可完成更新</source>
        <translation>새 버전이 준비되었습니다. 다시 시작하면 업데이트가 완료됩니다</translation>
    </message>
    <message>
        <source>目前版本 %1 已不再支援，請更新至 %2 以繼續使用 Murvo Voice。</source>
        <translation>버전 %1은(는) 더 이상 지원되지 않습니다. Murvo Voice를 계속 사용하려면 %2(으)로 업데이트하세요.</translation>
    </message>
    <message>
        <source>用戶</source>
        <translation>사용자</translation>
    </message>
    <message>
        <source>登入 / 註冊</source>
        <translation>로그인 / 가입</translation>
    </message>
    <message>
        <source>你的工具</source>
        <translation>사용 중인 도구</translation>
    </message>
    <message>
        <source>今天想做什麼？</source>
        <translation>오늘은 무엇을 할까요?</translation>
    </message>
    <message>
        <source>你說的需求，會出現在這裡。</source>
        <translation>말한 내용이 여기에 표시됩니다.</translation>
    </message>
    <message>
        <source># 產品週會</source>
        <translation># 제품-주간회의</translation>
    </message>
    <message>
        <source>小禾</source>
        <translation>하나</translation>
    </message>
    <message>
        <source>明天的會議時間有變嗎？</source>
        <translation>내일 회의 시간 바뀌었나요?</translation>
    </message>
    <message>
        <source>我也想知道，要準備什麼資料？</source>
        <translation>저도 궁금해요. 뭘 준비하면 될까요?</translation>
    </message>
    <message>
        <source>傳訊息到 #產品週會</source>
        <translation>#제품-주간회의에 메시지 보내기</translation>
    </message>
    <message>
        <source>呃明天三點那個會…改四點好了，然後報表記得帶</source>
        <translation>어 내일 세 시 회의… 네 시로 하고, 보고서 챙겨 와</translation>
    </message>
    <message>
        <source>明天下午三點的會議改到四點，記得帶第三季報表。</source>
        <translation>내일 오후 3시 회의는 4시로 변경되었습니다. 3분기 보고서를 챙겨 주세요.</translation>
    </message>
    <message>
        <source>呃幫我做個作品集首頁…用 Next.js，然後簡潔一點</source>
        <translation>어 포트폴리오 첫 페이지 만들어 줘… Next.js로, 그리고 깔끔하게</translation>
    </message>
    <message>
        <source>幫我做一個作品集首頁，使用 Next.js，風格簡潔。</source>
        <translation>Next.js로 깔끔한 스타일의 포트폴리오 첫 페이지를 만들어 주세요.</translation>
    </message>
    <message>
        <source>已插入</source>
        <translation>삽입됨</translation>
    </message>
    <message>
        <source>潤飾中</source>
        <translation>다듬는 중</translation>
    </message>
    <message>
        <source>聆聽中</source>
        <translation>듣는 중</translation>
    </message>
    <message>
        <source>開啟權限後，在這裡試按。</source>
        <translation>권한을 켠 뒤 여기서 눌러 보세요.</translation>
    </message>
    <message>
        <source>已收到按鍵</source>
        <translation>키를 받았습니다</translation>
    </message>
    <message>
        <source>按下新的快捷鍵，這裡會跟著變。</source>
        <translation>새 단축키를 누르면 여기에 반영됩니다.</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>오늘</translation>
    </message>
    <message>
        <source>昨天</source>
        <translation>어제</translation>
    </message>
    <message>
        <source>%1秒・%2字</source>
        <translation>%1초 · %2자</translation>
    </message>
    <message>
        <source>找不到「%1」</source>
        <translation>'%1'에 대한 결과 없음</translation>
    </message>
    <message>
        <source>快捷鍵防護</source>
        <translation>단축키 보호</translation>
    </message>
    <message>
        <source>安全輸入警示</source>
        <translation>보안 입력 경고</translation>
    </message>
    <message>
        <source>通知設定</source>
        <translation>알림 설정</translation>
    </message>
    <message>
        <source>錄製快捷鍵</source>
        <translation>단축키 기록</translation>
    </message>
    <message>
        <source>按一下開始、再按一下結束；按住說話，放開就出字</source>
        <translation>한 번 눌러 시작하고 다시 눌러 끝내기, 또는 누른 채 말하고 떼면 텍스트가 입력됩니다</translation>
    </message>
    <message>
        <source>錄製中⋯</source>
        <translation>기록 중⋯</translation>
    </message>
    <message>
        <source>早安</source>
        <translation>좋은 아침이에요</translation>
    </message>
    <message>
        <source>午安</source>
        <translation>좋은 오후예요</translation>
    </message>
    <message>
        <source>晚安</source>
        <translation>좋은 저녁이에요</translation>
    </message>
    <message>
        <source>早安，%1</source>
        <translation>좋은 아침이에요, %1 님</translation>
    </message>
    <message>
        <source>午安，%1</source>
        <translation>좋은 오후예요, %1 님</translation>
    </message>
    <message>
        <source>晚安，%1</source>
        <translation>좋은 저녁이에요, %1 님</translation>
    </message>
    <message>
        <source>按一下</source>
        <translation>단축키</translation>
    </message>
    <message>
        <source>開始和停止口述，或按住說話、放開出字</source>
        <translation>를 눌러 받아쓰기를 시작·중지하거나, 길게 눌러 말하고 떼면 입력됩니다</translation>
    </message>
    <message>
        <source>使用統計</source>
        <translation>사용 통계</translation>
    </message>
    <message>
        <source>使用活動</source>
        <translation>활동</translation>
    </message>
    <message>
        <source>總口述時間</source>
        <translation>총 받아쓰기 시간</translation>
    </message>
    <message>
        <source>口述字數</source>
        <translation>받아쓴 글자 수</translation>
    </message>
    <message>
        <source>節省時間</source>
        <translation>절약한 시간</translation>
    </message>
    <message>
        <source>平均口述速度</source>
        <translation>평균 속도</translation>
    </message>
    <message>
        <source>統計自 %1 起算</source>
        <translation>%1부터 집계</translation>
    </message>
    <message>
        <source>選擇能夠捕捉您聲音的麥克風。如果音量條沒有移動，請嘗試其他麥克風。</source>
        <translation>목소리를 잘 잡는 마이크를 선택하세요. 레벨 막대가 움직이지 않으면 다른 마이크를 사용해 보세요.</translation>
    </message>
    <message>
        <source>自動檢測</source>
        <translation>자동 감지</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>授予權限</source>
        <translation>권한 허용</translation>
    </message>
    <message>
        <source>傳送匿名使用資料</source>
        <translation>익명 사용 데이터 보내기</translation>
    </message>
    <message>
        <source>預設開啟。啟動時與每天約一次，傳送隨機裝置碼與 App 版本給 </source>
        <translation>기본적으로 켜져 있습니다. 실행 시와 하루 약 한 번, 임의의 기기 코드와 앱 버전을 </translation>
    </message>
    <message>
        <source>，只用來計算安裝數；不含帳號、用量或口述內容。可隨時關閉。</source>
        <translation>에 보냅니다. 설치 수 집계에만 쓰이며 계정, 사용량, 받아쓰기 내용은 포함하지 않습니다. 언제든지 끌 수 있습니다.</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>調整快捷鍵、麥克風與語音輸入的方式</source>
        <translation>단축키, 마이크, 음성 입력 방식을 조정합니다</translation>
    </message>
    <message>
        <source>按鍵</source>
        <translation>키</translation>
    </message>
    <message>
        <source>錄音中切換模式快捷鍵</source>
        <translation>녹음 중 모드 전환 키</translation>
    </message>
    <message>
        <source>搭配數字鍵 1–9 切到對應模式，搭配 A 鍵回到自動配對</source>
        <translation>숫자 키 1–9와 함께 누르면 해당 모드로, A 키와 함께 누르면 자동 매칭으로 돌아갑니다</translation>
    </message>
    <message>
        <source>語言與輸入</source>
        <translation>언어 및 입력</translation>
    </message>
    <message>
        <source>辨識語言</source>
        <translation>인식 언어</translation>
    </message>
    <message>
        <source>影響語音辨識與文字潤飾</source>
        <translation>음성 인식과 텍스트 다듬기에 영향을 줍니다</translation>
    </message>
    <message>
        <source>選擇語音輸入使用的麥克風</source>
        <translation>음성 입력에 사용할 마이크를 선택합니다</translation>
    </message>
    <message>
        <source>螢幕上下文</source>
        <translation>화면 컨텍스트</translation>
    </message>
    <message>
        <source>錄音時擷取螢幕文字，幫助 AI 理解你在討論什麼</source>
        <translation>녹음 중 화면의 텍스트를 읽어 AI가 무엇에 관한 이야기인지 이해하도록 돕습니다</translation>
    </message>
    <message>
        <source>麥克風待命</source>
        <translation>마이크 대기</translation>
    </message>
    <message>
        <source>按快捷鍵前的聲音也收得到，第一個字不漏</source>
        <translation>단축키를 누르기 전의 소리도 담아 첫 단어를 놓치지 않습니다</translation>
    </message>
    <message>
        <source>提示音效</source>
        <translation>효과음</translation>
    </message>
    <message>
        <source>語音輸入開始和結束時播放提示音</source>
        <translation>음성 입력을 시작하고 끝낼 때 알림음을 재생합니다</translation>
    </message>
    <message>
        <source>語音輸入時系統音量</source>
        <translation>음성 입력 중 시스템 음량</translation>
    </message>
    <message>
        <source>主題</source>
        <translation>테마</translation>
    </message>
    <message>
        <source>錄音膠囊</source>
        <translation>녹음 캡슐</translation>
    </message>
    <message>
        <source>常駐顯示麥克風名稱</source>
        <translation>마이크 이름 항상 표시</translation>
    </message>
    <message>
        <source>錄音時在膠囊上方常駐顯示目前麥克風</source>
        <translation>녹음 중 캡슐 위에 현재 마이크를 항상 표시합니다</translation>
    </message>
    <message>
        <source>常駐顯示模式名稱</source>
        <translation>모드 이름 항상 표시</translation>
    </message>
    <message>
        <source>錄音時在膠囊上方常駐顯示目前模式，可點擊切換</source>
        <translation>녹음 중 캡슐 위에 현재 모드를 항상 표시하며 클릭해 전환할 수 있습니다</translation>
    </message>
    <message>
        <source>系統</source>
        <translation>시스템</translation>
    </message>
    <message>
        <source>登入時啟動</source>
        <translation>로그인 시 실행</translation>
    </message>
    <message>
        <source>開機後自動在背景啟動 Murvo Voice</source>
        <translation>로그인 후 Murvo Voice를 백그라운드에서 자동으로 실행합니다</translation>
    </message>
    <message>
        <source>歷史紀錄</source>
        <translation>기록</translation>
    </message>
    <message>
        <source>紀錄保存在本機</source>
        <translation>기록은 이 컴퓨터에 저장됩니다</translation>
    </message>
    <message>
        <source>清除全部</source>
        <translation>모두 지우기</translation>
    </message>
    <message>
        <source>搜尋紀錄…</source>
        <translation>기록 검색…</translation>
    </message>
    <message>
        <source>嘗試其他關鍵字</source>
        <translation>다른 키워드를 사용해 보세요</translation>
    </message>
    <message>
        <source>尚無紀錄</source>
        <translation>아직 기록이 없습니다</translation>
    </message>
    <message>
        <source>口述紀錄會顯示在這裡</source>
        <translation>받아쓰기 기록이 여기에 표시됩니다</translation>
    </message>
    <message>
        <source>確定要清除所有歷史紀錄？</source>
        <translation>모든 기록을 지우시겠습니까?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>保留 30 天</source>
        <translation>30일 보관</translation>
    </message>
    <message>
        <source>保留 60 天</source>
        <translation>60일 보관</translation>
    </message>
    <message>
        <source>保留 90 天</source>
        <translation>90일 보관</translation>
    </message>
    <message>
        <source>複製</source>
        <translation>복사</translation>
    </message>
    <message>
        <source>已複製</source>
        <translation>복사됨</translation>
    </message>
    <message>
        <source>終端機</source>
        <translation>터미널</translation>
    </message>
    <message>
        <source>← 打開這個</source>
        <translation>← 이것을 켜세요</translation>
    </message>
    <message>
        <source>測試快捷鍵・1／2</source>
        <translation>단축키 테스트・1／2</translation>
    </message>
    <message>
        <source>測試快捷鍵・2／2</source>
        <translation>단축키 테스트・2／2</translation>
    </message>
    <message>
        <source>先開啟
輔助使用。</source>
        <translation>먼저
손쉬운 사용을 켜세요.</translation>
    </message>
    <message>
        <source>按一下 %1，
試試看。</source>
        <translation>%1 을(를) 눌러
시험해 보세요.</translation>
    </message>
    <message>
        <source>收到了，
可以開始用了。</source>
        <translation>받았어요.
이제 쓸 수 있어요.</translation>
    </message>
    <message>
        <source>按下你想用的
新快捷鍵。</source>
        <translation>원하는 새
단축키를 누르세요.</translation>
    </message>
    <message>
        <source>Murvo Voice 需要這個權限，才能收到快捷鍵，並把文字貼到游標位置。</source>
        <translation>Murvo Voice가 단축키를 받고 커서 위치에 텍스트를 붙여 넣으려면 이 권한이 필요해요.</translation>
    </message>
    <message>
        <source>Murvo Voice 要靠它讀取游標所在的欄位與選取的文字。</source>
        <translation>Murvo Voice는 커서 위치의 입력란과 선택한 텍스트를 읽는 데 사용합니다.</translation>
    </message>
    <message>
        <source>按下後，右邊會出現『聆聽中』，表示 Murvo Voice 收到了。</source>
        <translation>누르면 오른쪽에 ‘듣는 중’이 표시되어 Murvo Voice가 받았음을 알려 줘요.</translation>
    </message>
    <message>
        <source>在任何 App 按一下 %1 開始說話，再按一下就出字。</source>
        <translation>어떤 앱에서든 %1 을(를) 눌러 말하고, 다시 누르면 글자가 나와요.</translation>
    </message>
    <message>
        <source>重新開啟登入</source>
        <translation>로그인 다시 열기</translation>
    </message>
    <message>
        <source>使用 Google 繼續</source>
        <translation>Google로 계속</translation>
    </message>
    <message>
        <source>請在瀏覽器完成登入，再回到這裡。</source>
        <translation>브라우저에서 로그인을 마친 뒤 여기로 돌아오세요.</translation>
    </message>
    <message>
        <source>只用 Google 驗證身分，不會存取你的文件或郵件。</source>
        <translation>Google은 본인 확인에만 쓰며 문서나 메일에는 접근하지 않아요.</translation>
    </message>
    <message>
        <source>沒聽到聲音，請再試一次。</source>
        <translation>소리가 들리지 않았어요. 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>錄音沒有完成，請再試一次。</source>
        <translation>녹음이 완료되지 않았어요. 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>連線未完成，請再試一次。</source>
        <translation>연결되지 않았어요. 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>選擇工具</source>
        <translation>도구 선택</translation>
    </message>
    <message>
        <source>登入 Murvo</source>
        <translation>Murvo 로그인</translation>
    </message>
    <message>
        <source>說出第一句</source>
        <translation>첫 문장 말하기</translation>
    </message>
    <message>
        <source>更懂你的工作</source>
        <translation>내 작업에 맞추기</translation>
    </message>
    <message>
        <source>測試快捷鍵</source>
        <translation>단축키 테스트</translation>
    </message>
    <message>
        <source>開始體驗</source>
        <translation>시작하기</translation>
    </message>
    <message>
        <source>繼續</source>
        <translation>계속</translation>
    </message>
    <message>
        <source>完成設定，啟用快捷鍵</source>
        <translation>설정 완료하고 단축키 켜기</translation>
    </message>
    <message>
        <source>字典</source>
        <translation>사전</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>모드</translation>
    </message>
    <message>
        <source>畫面輔助</source>
        <translation>화면 도움</translation>
    </message>
    <message>
        <source>加一次，之後每次都寫對</source>
        <translation>한 번 추가하면 매번 정확하게</translation>
    </message>
    <message>
        <source>同一句話，換不同輸出</source>
        <translation>같은 말, 다른 결과</translation>
    </message>
    <message>
        <source>看見你螢幕上的字，再潤飾</source>
        <translation>화면의 글자를 보고 다듬습니다</translation>
    </message>
    <message>
        <source>示例</source>
        <translation>예시</translation>
    </message>
    <message>
        <source>你說</source>
        <translation>말한 내용</translation>
    </message>
    <message>
        <source>寫出來</source>
        <translation>작성된 글</translation>
    </message>
    <message>
        <source>重看示例</source>
        <translation>다시 보기</translation>
    </message>
    <message>
        <source>「先修露瑪套件的登入，就是 use auth session 那段，再補測試，今天先不要上線。」</source>
        <translation>「먼저 루마킷 로그인, use auth session 부분 고치고, 테스트 추가하고, 오늘은 배포하지 마.」</translation>
    </message>
    <message>
        <source>先修露瑪套件的登入，就是 use auth session 那段，再補上測試。今天暫不上線。</source>
        <translation>먼저 루마킷 로그인(use auth session 부분)을 고치고 테스트를 추가합니다. 오늘은 배포하지 않습니다.</translation>
    </message>
    <message>
        <source>先修 LumaKit 的登入，就是 useAuthSession 那段，再補上測試。今天暫不上線。</source>
        <translation>먼저 LumaKit 로그인(useAuthSession 부분)을 고치고 테스트를 추가합니다. 오늘은 배포하지 않습니다.</translation>
    </message>
    <message>
        <source>先修 LumaKit 的登入，就是 use auth session 那段，再補上測試。今天暫不上線。</source>
        <translation>먼저 LumaKit 로그인(use auth session 부분)을 고치고 테스트를 추가합니다. 오늘은 배포하지 않습니다.</translation>
    </message>
    <message>
        <source>畫面</source>
        <translation>화면</translation>
    </message>
    <message>
        <source>示意編輯器：lumakit 的 auth.ts</source>
        <translation>예시 편집기: lumakit의 auth.ts</translation>
    </message>
    <message>
        <source>// LumaKit 登入狀態</source>
        <translation>// LumaKit 로그인 상태</translation>
    </message>
    <message>
        <source>畫面輔助關閉中</source>
        <translation>화면 도움 꺼짐</translation>
    </message>
    <message>
        <source>關閉時，只聽得到聲音</source>
        <translation>꺼져 있으면 목소리만 듣습니다</translation>
    </message>
    <message>
        <source>讀取畫面中…</source>
        <translation>화면 읽는 중…</translation>
    </message>
    <message>
        <source>從畫面讀到：</source>
        <translation>화면에서 읽음:</translation>
    </message>
    <message>
        <source>開啟畫面輔助，再寫一次</source>
        <translation>화면 도움을 켜고 다시 쓰기</translation>
    </message>
    <message>
        <source>我的字典</source>
        <translation>내 사전</translation>
    </message>
    <message>
        <source>%1 個詞</source>
        <translation>%1개 단어</translation>
    </message>
    <message>
        <source>建議加入</source>
        <translation>추가 추천</translation>
    </message>
    <message>
        <source>剛加入</source>
        <translation>방금 추가됨</translation>
    </message>
    <message>
        <source>「露瑪套件」寫錯了。把正確名稱加進字典：</source>
        <translation>「루마킷」이 틀렸습니다. 올바른 이름을 사전에 추가하세요:</translation>
    </message>
    <message>
        <source>use auth session 不在字典裡？畫面輔助會從螢幕讀到它。</source>
        <translation>use auth session이 사전에 없나요? 화면 도움이 화면에서 읽어 냅니다.</translation>
    </message>
    <message>
        <source>把 LumaKit 加入字典</source>
        <translation>LumaKit을 사전에 추가</translation>
    </message>
    <message>
        <source>你說（同一句）</source>
        <translation>말한 내용(같은 문장)</translation>
    </message>
    <message>
        <source>「先修 LumaKit 的登入，就是 useAuthSession 那段，再補測試，今天先不要上線。」</source>
        <translation>「먼저 LumaKit 로그인, useAuthSession 부분 고치고, 테스트 추가하고, 오늘은 배포하지 마.」</translation>
    </message>
    <message>
        <source>原文</source>
        <translation>원문</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>영어</translation>
    </message>
    <message>
        <source>條列</source>
        <translation>목록</translation>
    </message>
    <message>
        <source>．直接送出</source>
        <translation>．그대로 보내기</translation>
    </message>
    <message>
        <source>．給國外同事</source>
        <translation>．해외 동료에게</translation>
    </message>
    <message>
        <source>．交辦事項</source>
        <translation>．할 일</translation>
    </message>
    <message>
        <source>先修 LumaKit 的登入（useAuthSession 那段），再補上測試。今天暫不上線。</source>
        <translation>먼저 LumaKit 로그인(useAuthSession 부분)을 고치고 테스트를 추가합니다. 오늘은 배포하지 않습니다.</translation>
    </message>
    <message>
        <source>Fix the LumaKit login in useAuthSession first, then add tests. No deploy today.</source>
        <translation>Fix the LumaKit login in useAuthSession first, then add tests. No deploy today.</translation>
    </message>
    <message>
        <source>• 修正 LumaKit 登入（useAuthSession）
• 補上測試
• 今天暫不上線</source>
        <translation>• LumaKit 로그인 수정(useAuthSession)
• 테스트 추가
• 오늘은 배포하지 않음</translation>
    </message>
    <message>
        <source>點上方的「原文」看結果</source>
        <translation>위의 「원문」을 눌러 결과 보기</translation>
    </message>
    <message>
        <source>點上方的「英文」看結果</source>
        <translation>위의 「영어」를 눌러 결과 보기</translation>
    </message>
    <message>
        <source>點上方的「條列」看結果</source>
        <translation>위의 「목록」을 눌러 결과 보기</translation>
    </message>
    <message>
        <source>送到 %1 的是這段</source>
        <translation>%1(으)로 보내지는 내용</translation>
    </message>
    <message>
        <source>重新辨識</source>
        <translation>다시 인식</translation>
    </message>
    <message>
        <source>為不同場景設定專屬的語氣、格式與用語</source>
        <translation>상황마다 어조, 형식, 표현을 설정하세요</translation>
    </message>
    <message>
        <source>自訂模式</source>
        <translation>사용자 지정 모드</translation>
    </message>
    <message>
        <source>依場景自訂你的語音輸入風格</source>
        <translation>상황에 맞게 음성 입력 스타일을 설정하세요</translation>
    </message>
    <message>
        <source>為不同 App 或情境設定專屬的語氣、格式與用語</source>
        <translation>앱이나 상황마다 어조, 형식, 표현을 설정하세요</translation>
    </message>
    <message>
        <source>搜尋模式…</source>
        <translation>모드 검색…</translation>
    </message>
    <message>
        <source>我的模式</source>
        <translation>내 모드</translation>
    </message>
    <message>
        <source>從模板快速開始</source>
        <translation>템플릿으로 빠르게 시작</translation>
    </message>
    <message>
        <source>從模板建立</source>
        <translation>템플릿으로 만들기</translation>
    </message>
    <message>
        <source>編輯</source>
        <translation>편집</translation>
    </message>
    <message>
        <source>停用</source>
        <translation>비활성화</translation>
    </message>
    <message>
        <source>啟用</source>
        <translation>활성화</translation>
    </message>
    <message>
        <source>取消預設</source>
        <translation>기본값 해제</translation>
    </message>
    <message>
        <source>設為預設</source>
        <translation>기본값으로 설정</translation>
    </message>
    <message>
        <source>新增單字</source>
        <translation>단어 추가</translation>
    </message>
    <message>
        <source>加入專有名詞並分類，提升語音辨識準確度</source>
        <translation>고유명사를 추가하고 분류해 음성 인식 정확도를 높이세요</translation>
    </message>
    <message>
        <source>搜尋詞彙…</source>
        <translation>단어 검색…</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>전체</translation>
    </message>
    <message>
        <source>未分類</source>
        <translation>미분류</translation>
    </message>
    <message>
        <source>新增分類</source>
        <translation>카테고리 추가</translation>
    </message>
    <message>
        <source>編輯名稱</source>
        <translation>이름 편집</translation>
    </message>
    <message>
        <source>刪除分類</source>
        <translation>카테고리 삭제</translation>
    </message>
    <message>
        <source>分類</source>
        <translation>카테고리</translation>
    </message>
    <message>
        <source>刪除</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>재생</translation>
    </message>
    <message>
        <source>暫停</source>
        <translation>일시 정지</translation>
    </message>
    <message>
        <source>名稱寫對</source>
        <translation>이름을 정확하게</translation>
    </message>
    <message>
        <source>換輸出形式</source>
        <translation>출력 형식 바꾸기</translation>
    </message>
    <message>
        <source>參考螢幕</source>
        <translation>화면 참고</translation>
    </message>
    <message>
        <source>讓專有名詞寫對。</source>
        <translation>고유 명사를 정확하게.</translation>
    </message>
    <message>
        <source>同一句話，換不同輸出。</source>
        <translation>같은 말, 다른 출력.</translation>
    </message>
    <message>
        <source>看見你螢幕上的字再潤飾。</source>
        <translation>화면의 글자를 보고 다듬어요.</translation>
    </message>
    <message>
        <source>常用的名稱加一次，之後每次都寫對。</source>
        <translation>자주 쓰는 이름을 한 번 추가하면 매번 정확하게 써요.</translation>
    </message>
    <message>
        <source>原文、英文、條列，說完自動套用。</source>
        <translation>원문, 영어, 목록을 말이 끝나면 자동 적용해요.</translation>
    </message>
    <message>
        <source>畫面上的名稱不必先加進字典也能寫對。</source>
        <translation>화면의 이름은 사전에 추가하지 않아도 정확하게 써요.</translation>
    </message>
    <message>
        <source>完成後，到側欄「字典」加入第一個詞。</source>
        <translation>완료 후 사이드바의 ‘사전’에서 첫 단어를 추가하세요.</translation>
    </message>
    <message>
        <source>完成後，到側欄「模式」設定你的輸出方式。</source>
        <translation>완료 후 사이드바의 ‘모드’에서 출력 방식을 설정하세요.</translation>
    </message>
    <message>
        <source>可在設定中隨時關閉。</source>
        <translation>설정에서 언제든 끌 수 있어요.</translation>
    </message>
    <message>
        <source>這就是你的
第一段 prompt。</source>
        <translation>이게 당신의
첫 프롬프트예요.</translation>
    </message>
    <message>
        <source>有什麼想改的？
直接說。</source>
        <translation>바꾸고 싶은 게 있나요?
그냥 말하세요.</translation>
    </message>
    <message>
        <source>例如：幫我做一個作品集首頁，用 Next.js，風格簡潔一點。</source>
        <translation>예: Next.js로 포트폴리오 첫 페이지를 깔끔한 스타일로 만들어 줘.</translation>
    </message>
    <message>
        <source>也可以按 %1。</source>
        <translation>%1 을(를) 눌러도 돼요.</translation>
    </message>
    <message>
        <source>正在聽。說完按膠囊右側的勾勾。</source>
        <translation>듣는 중이에요. 다 말하면 캡슐 오른쪽 체크를 누르세요.</translation>
    </message>
    <message>
        <source>正在把你的話整理成文字。</source>
        <translation>말씀을 글로 정리하고 있어요.</translation>
    </message>
    <message>
        <source>下一步，把這個用法帶進你慣用的 AI 工具。</source>
        <translation>이제 이 방법을 자주 쓰는 AI 도구에서 써 보세요.</translation>
    </message>
    <message>
        <source>已保留辨識文字，這次未完成整理。</source>
        <translation>인식한 텍스트를 남겼어요. 이번에는 다듬지 못했어요.</translation>
    </message>
    <message>
        <source>開始錄音</source>
        <translation>녹음 시작</translation>
    </message>
    <message>
        <source>結束錄音</source>
        <translation>녹음 종료</translation>
    </message>
    <message>
        <source>整理中</source>
        <translation>정리 중</translation>
    </message>
    <message>
        <source>再試一次</source>
        <translation>다시 시도</translation>
    </message>
    <message>
        <source>輔助使用已開啟</source>
        <translation>손쉬운 사용 켜짐</translation>
    </message>
    <message>
        <source>快捷鍵正常</source>
        <translation>단축키 정상</translation>
    </message>
    <message>
        <source>等待按鍵⋯</source>
        <translation>키 입력 대기 중⋯</translation>
    </message>
    <message>
        <source>按了 Fn 沒反應？</source>
        <translation>Fn을 눌러도 반응이 없나요?</translation>
    </message>
    <message>
        <source>換一個快捷鍵</source>
        <translation>다른 단축키</translation>
    </message>
    <message>
        <source>按下快捷鍵</source>
        <translation>단축키를 누르세요</translation>
    </message>
    <message>
        <source>點一下可更換。</source>
        <translation>클릭해서 변경.</translation>
    </message>
    <message>
        <source>按下快捷鍵，
說完就寫好。</source>
        <translation>단축키를 누르고,
말을 마치면 글이 완성돼요.</translation>
    </message>
    <message>
        <source>口語自動整理成通順文字，直接放進游標位置。</source>
        <translation>말을 매끄러운 글로 정리해 커서 위치에 바로 넣어요.</translation>
    </message>
    <message>
        <source>使用其他帳號</source>
        <translation>다른 계정 사용</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>뒤로</translation>
    </message>
    <message>
        <source>跳過</source>
        <translation>건너뛰기</translation>
    </message>
    <message>
        <source>讓 Murvo Voice，
更懂你的工作。</source>
        <translation>Murvo Voice가
내 작업을 더 잘 알도록.</translation>
    </message>
    <message>
        <source>點一下，看見你的文字可以怎麼變。</source>
        <translation>클릭해서 글이 어떻게 바뀌는지 보세요.</translation>
    </message>
    <message>
        <source>已啟用</source>
        <translation>사용 중</translation>
    </message>
    <message>
        <source>設定畫面輔助</source>
        <translation>화면 도움 설정</translation>
    </message>
    <message>
        <source>說說你正在做的東西，或下一個想加的功能。</source>
        <translation>만들고 있는 것이나 다음에 넣고 싶은 기능을 말해 보세요.</translation>
    </message>
    <message>
        <source>我用其他工具</source>
        <translation>다른 도구를 써요</translation>
    </message>
    <message>
        <source>開始設定</source>
        <translation>설정 시작</translation>
    </message>
    <message>
        <source>你在哪裡，
把想法做出來？</source>
        <translation>어디에서
아이디어를 만드나요?</translation>
    </message>
    <message>
        <source>選一個你常用的工具，我們一起走過第一次。</source>
        <translation>자주 쓰는 도구를 골라 첫 사용을 함께 해 봐요.</translation>
    </message>
    <message>
        <source>Murvo Voice 跟著你的游標，在不同 App 都能用。</source>
        <translation>Murvo Voice는 커서를 따라가 어떤 앱에서도 쓸 수 있어요.</translation>
    </message>
    <message>
        <source>用 %1 開始</source>
        <translation>%1(으)로 시작</translation>
    </message>
    <message>
        <source>保存錄音到歷史紀錄</source>
        <translation>녹음을 기록에 저장</translation>
    </message>
    <message>
        <source>可在歷史紀錄中播放錄音和重新辨識，每段約 2-3 MB</source>
        <translation>기록에서 녹음을 재생하고 다시 인식할 수 있습니다. 건당 약 2-3 MB</translation>
    </message>
    <message>
        <source>歷史紀錄保留</source>
        <translation>기록 보관 기간</translation>
    </message>
    <message>
        <source>超過期限的紀錄與錄音檔將在啟動時自動刪除</source>
        <translation>기간이 지난 기록과 녹음 파일은 실행 시 자동으로 삭제됩니다</translation>
    </message>
    <message>
        <source>%1 天</source>
        <translation>%1일</translation>
    </message>
    <message>
        <source>權限</source>
        <translation>권한</translation>
    </message>
    <message>
        <source>輔助使用（文字插入）</source>
        <translation>손쉬운 사용 (텍스트 삽입)</translation>
    </message>
    <message>
        <source>螢幕錄製（螢幕上下文）</source>
        <translation>화면 기록 (화면 컨텍스트)</translation>
    </message>
    <message>
        <source>無修飾鍵</source>
        <translation>보조 키 없음</translation>
    </message>
    <message>
        <source>關閉</source>
        <translation>끔</translation>
    </message>
    <message>
        <source>移除 %1</source>
        <translation>%1 삭제</translation>
    </message>
    <message>
        <source>關閉視窗</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>選擇圖示</source>
        <translation>아이콘 선택</translation>
    </message>
    <message>
        <source>圖示 %1</source>
        <translation>아이콘 %1</translation>
    </message>
    <message>
        <source>清除搜尋</source>
        <translation>검색 지우기</translation>
    </message>
    <message>
        <source>更多操作</source>
        <translation>더 보기</translation>
    </message>
    <message>
        <source>新增 App</source>
        <translation>앱 추가</translation>
    </message>
    <message>
        <source>新增 URL</source>
        <translation>URL 추가</translation>
    </message>
    <message>
        <source>播放進度</source>
        <translation>재생 위치</translation>
    </message>
    <message>
        <source>還原預設</source>
        <translation>기본값으로 복원</translation>
    </message>
    <message>
        <source>通知未開啟，收不到即刻警示</source>
        <translation>알림이 꺼져 있어 즉시 경고를 받을 수 없습니다</translation>
    </message>
    <message>
        <source>其他 App 佔用安全輸入、快捷鍵失效時立即通知你</source>
        <translation>다른 앱이 보안 입력을 점유해 단축키가 작동하지 않으면 즉시 알려 줍니다</translation>
    </message>
    <message>
        <source>不調整</source>
        <translation>조정 안 함</translation>
    </message>
    <message>
        <source>維持原本的音量</source>
        <translation>원래 음량을 유지합니다</translation>
    </message>
    <message>
        <source>低音量</source>
        <translation>음량 낮추기</translation>
    </message>
    <message>
        <source>錄音時把音量調低，結束後還原</source>
        <translation>녹음 중 음량을 낮추고 끝나면 되돌립니다</translation>
    </message>
    <message>
        <source>靜音</source>
        <translation>음소거</translation>
    </message>
    <message>
        <source>錄音時靜音，結束後還原</source>
        <translation>녹음 중 음소거하고 끝나면 되돌립니다</translation>
    </message>
    <message>
        <source>淺色</source>
        <translation>라이트</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>다크</translation>
    </message>
    <message>
        <source>確定要刪除「%1」？</source>
        <translation>‘%1’을(를) 삭제할까요?</translation>
    </message>
    <message>
        <source>新模式</source>
        <translation>새 모드</translation>
    </message>
    <message>
        <source>模式名稱</source>
        <translation>모드 이름</translation>
    </message>
    <message>
        <source>輸入名稱…</source>
        <translation>이름 입력…</translation>
    </message>
    <message>
        <source>口說語言</source>
        <translation>말하는 언어</translation>
    </message>
    <message>
        <source>跟隨全域</source>
        <translation>전체 설정 따르기</translation>
    </message>
    <message>
        <source>輸出語言</source>
        <translation>출력 언어</translation>
    </message>
    <message>
        <source>翻譯</source>
        <translation>번역</translation>
    </message>
    <message>
        <source>自訂指令</source>
        <translation>사용자 지정 지침</translation>
    </message>
    <message>
        <source>App 綁定</source>
        <translation>앱 연결</translation>
    </message>
    <message>
        <source>輸入詞彙</source>
        <translation>단어 입력</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>URL 綁定</source>
        <translation>URL 연결</translation>
    </message>
    <message>
        <source>例如 mail.google.com</source>
        <translation>예: mail.google.com</translation>
    </message>
    <message>
        <source>在指定 App 或指定網址使用時啟用（任一符合即可）</source>
        <translation>지정한 앱 또는 URL에서 사용 시 활성화 (하나만 일치해도 됨)</translation>
    </message>
    <message>
        <source>在指定 App 中啟用（不限網址）</source>
        <translation>지정한 앱에서 활성화 (URL 무관)</translation>
    </message>
    <message>
        <source>在任何瀏覽器開啟指定網址時啟用</source>
        <translation>어느 브라우저에서든 지정한 URL을 열면 활성화</translation>
    </message>
    <message>
        <source>設為預設模式</source>
        <translation>기본 모드로 설정</translation>
    </message>
    <message>
        <source>變更尚未儲存</source>
        <translation>변경 사항이 아직 저장되지 않았습니다</translation>
    </message>
    <message>
        <source>模板預覽</source>
        <translation>템플릿 미리보기</translation>
    </message>
    <message>
        <source>語言</source>
        <translation>언어</translation>
    </message>
    <message>
        <source>套用後可新增 App 綁定</source>
        <translation>적용 후 앱을 연결할 수 있습니다</translation>
    </message>
    <message>
        <source>套用後可新增 URL 綁定</source>
        <translation>적용 후 URL을 연결할 수 있습니다</translation>
    </message>
    <message>
        <source>套用後可自由編輯所有設定</source>
        <translation>적용 후 모든 설정을 자유롭게 편집할 수 있습니다</translation>
    </message>
    <message>
        <source>套用模板</source>
        <translation>템플릿 적용</translation>
    </message>
    <message>
        <source>搜尋 App…</source>
        <translation>앱 검색…</translation>
    </message>
    <message>
        <source>搜尋「%1」</source>
        <translation>“%1” 검색</translation>
    </message>
    <message>
        <source>分類讓詞彙更好管理</source>
        <translation>카테고리로 단어를 더 쉽게 관리하세요</translation>
    </message>
    <message>
        <source>拖曳詞彙到此分類，或新增時選擇分類</source>
        <translation>단어를 이 카테고리로 드래그하거나 추가할 때 카테고리를 선택하세요</translation>
    </message>
    <message>
        <source>讓語音辨識認得你的專屬詞彙</source>
        <translation>음성 인식이 나만의 단어를 알아듣게 하세요</translation>
    </message>
    <message>
        <source>加入品牌名、人名、專業術語等，提升辨識準確度</source>
        <translation>브랜드명, 인명, 전문 용어 등을 추가해 인식 정확도를 높이세요</translation>
    </message>
    <message>
        <source>最新優先</source>
        <translation>최신순</translation>
    </message>
    <message>
        <source>最舊優先</source>
        <translation>오래된 순</translation>
    </message>
    <message>
        <source>名稱 A → Z</source>
        <translation>이름 A → Z</translation>
    </message>
    <message>
        <source>名稱 Z → A</source>
        <translation>이름 Z → A</translation>
    </message>
    <message>
        <source>變更無法儲存，請再試一次</source>
        <translation>변경 사항을 저장하지 못했습니다. 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>字典裡已經有這個詞彙</source>
        <translation>이 단어는 이미 사전에 있습니다.</translation>
    </message>
    <message>
        <source>已經有這個名稱的分類</source>
        <translation>이 이름의 카테고리가 이미 있습니다.</translation>
    </message>
    <message>
        <source>使用系統預設麥克風</source>
        <translation>시스템 기본 마이크 사용</translation>
    </message>
    <message>
        <source>裝置未連線</source>
        <translation>연결되지 않음</translation>
    </message>
    <message>
        <source>內建麥克風</source>
        <translation>내장 마이크</translation>
    </message>
    <message>
        <source>藍牙麥克風</source>
        <translation>블루투스 마이크</translation>
    </message>
    <message>
        <source>外部麥克風</source>
        <translation>외부 마이크</translation>
    </message>
    <message>
        <source>正在登出…</source>
        <translation>로그아웃 중…</translation>
    </message>
    <message>
        <source>仍要登出並捨棄 %1 項未傳送的變更？</source>
        <translation>전송되지 않은 변경 사항 %1개를 버리고 로그아웃할까요?</translation>
    </message>
    <message>
        <source>這些變更無法傳送到 Murvo 服務，可能是目前沒有網路連線。登出會刪除這台電腦上的字典與模式，這些變更將會遺失。保持登入的話，變更會在連線恢復後自動上傳。</source>
        <translation>이 변경 사항을 Murvo 서비스로 보낼 수 없었습니다. 오프라인 상태일 수 있습니다. 로그아웃하면 이 컴퓨터의 사전과 모드가 삭제되고 이 변경 사항은 사라집니다. 로그인 상태를 유지하면 연결이 복구된 뒤 자동으로 업로드됩니다.</translation>
    </message>
    <message>
        <source>登出並捨棄變更</source>
        <translation>로그아웃하고 변경 사항 버리기</translation>
    </message>
    <message>
        <source>保持登入</source>
        <translation>로그인 유지</translation>
    </message>
    <message>
        <source>服務暫時無法使用（HTTP %1）</source>
        <translation>서비스를 일시적으로 사용할 수 없습니다 (HTTP %1)</translation>
    </message>
    <message>
        <source>服務拒絕了這個請求（HTTP %1）</source>
        <translation>서비스가 이 요청을 거부했습니다 (HTTP %1)</translation>
    </message>
    <message>
        <source>與服務的連線中斷</source>
        <translation>서비스와의 연결이 끊겼습니다</translation>
    </message>
    <message>
        <source>登入已過期，請重新登入</source>
        <translation>로그인이 만료되었습니다. 다시 로그인하세요</translation>
    </message>
    <message>
        <source>請求太頻繁，請稍後再試</source>
        <translation>요청이 너무 많습니다. 잠시 후 다시 시도하세요</translation>
    </message>
    <message>
        <source>服務回覆無法解讀</source>
        <translation>서비스의 응답을 읽을 수 없습니다</translation>
    </message>
    <message>
        <source>無法連線到服務</source>
        <translation>서비스에 연결할 수 없습니다</translation>
    </message>
    <message>
        <source>服務回應逾時</source>
        <translation>서비스 응답 시간이 초과되었습니다</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>취소됨</translation>
    </message>
    <message>
        <source>處理失敗</source>
        <translation>처리에 실패했습니다</translation>
    </message>
    <message>
        <source>處理未完成</source>
        <translation>처리가 완료되지 않았습니다</translation>
    </message>
    <message>
        <source>處理失敗，可重新處理錄音</source>
        <translation>처리에 실패했습니다. 녹음을 다시 처리할 수 있습니다</translation>
    </message>
    <message>
        <source>重新處理失敗，已保留原本的文字</source>
        <translation>다시 처리하지 못했습니다. 원래 텍스트를 유지했습니다</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：「%1」占用安全輸入，先結束它再試</source>
        <translation>⚠️ 단축키 일시 사용 불가: “%1”이(가) 보안 입력을 점유 중입니다. 종료한 후 다시 시도하세요</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：背景 App 占用安全輸入，先結束瀏覽器再試</source>
        <translation>⚠️ 단축키 일시 사용 불가: 백그라운드 앱이 보안 입력을 점유 중입니다. 브라우저를 종료한 후 다시 시도하세요</translation>
    </message>
    <message>
        <source>回到自動配對</source>
        <translation>자동으로 되돌리기</translation>
    </message>
    <message>
        <source>沒有可用模式</source>
        <translation>사용 가능한 모드 없음</translation>
    </message>
    <message>
        <source>「%1」正在使用安全鍵盤輸入，關閉它的密碼視窗即可恢復</source>
        <translation>“%1”이(가) 보안 키보드 입력을 사용 중입니다. 암호 창을 닫으면 복구됩니다</translation>
    </message>
    <message>
        <source>前往處理</source>
        <translation>해결하기</translation>
    </message>
    <message>
        <source>· 手動</source>
        <translation>· 수동</translation>
    </message>
    <message>
        <source>處理中</source>
        <translation>처리 중</translation>
    </message>
    <message>
        <source>完成並插入</source>
        <translation>완료 후 삽입</translation>
    </message>
    <message>
        <source>送出並插入</source>
        <translation>보내고 삽입</translation>
    </message>
    <message>
        <source>改寫選取文字</source>
        <translation>선택한 텍스트 다시 쓰기</translation>
    </message>
    <message>
        <source>無模式</source>
        <translation>모드 없음</translation>
    </message>
    <message>
        <source>輸入文字，按 Enter 送出</source>
        <translation>입력 후 Enter로 보내기</translation>
    </message>
    <message>
        <source>「%1」會讓這組按鍵在所有 App 都打不出字，請搭配 Ctrl、Alt 或 Super。F1〜F20 可以單按。</source>
        <translation>“%1”만 쓰면 모든 앱에서 그 키를 입력할 수 없게 됩니다. Ctrl, Alt 또는 Super와 함께 쓰세요. F1~F20은 단독으로 쓸 수 있습니다.</translation>
    </message>
    <message>
        <source>「%1」是複製、貼上等編輯快捷鍵，設成錄音鍵會讓它在所有 App 失效，請換一組。</source>
        <translation>“%1”은(는) 복사·붙여넣기 같은 편집 단축키입니다. 녹음 키로 설정하면 모든 앱에서 작동하지 않으니 다른 조합을 고르세요.</translation>
    </message>
    <message>
        <source>「%1」是結束、關閉、切換 App 等系統快捷鍵，設成錄音鍵會讓它在所有 App 失效，請換一組。</source>
        <translation>“%1”은(는) 종료·닫기·앱 전환 같은 시스템 단축키입니다. 녹음 키로 설정하면 모든 앱에서 작동하지 않으니 다른 조합을 고르세요.</translation>
    </message>
    <message>
        <source>「%1」是錄音中切換模式的按鍵，設成錄音鍵後再按它只會切換模式、無法結束錄音。請換一組，或在「錄音中切換模式快捷鍵」改用其他修飾鍵。</source>
        <translation>“%1”은(는) 녹음 중 모드를 전환하는 키입니다. 녹음 키로 설정하면 다시 눌러도 모드만 바뀌고 녹음을 끝낼 수 없습니다. 다른 조합을 고르거나 ‘녹음 중 모드 전환 키’에서 다른 보조 키를 선택하세요.</translation>
    </message>
    <message>
        <source>「%1」用到錄音中取消錄音的 Esc，設成錄音鍵後再按它會取消錄音而不是結束，請換一組。</source>
        <translation>“%1”에는 녹음을 취소하는 Esc가 들어 있습니다. 녹음 키로 설정하면 다시 눌렀을 때 녹음이 끝나지 않고 취소되니 다른 조합을 고르세요.</translation>
    </message>
    <message>
        <source>此按鍵是媒體功能鍵，使用時會同時觸發系統功能（如調整音量、亮度）。建議改用 F1〜F20 或其他組合。</source>
        <translation>이 키는 미디어 키라서 누르면 시스템 기능(볼륨, 밝기 등)도 함께 실행됩니다. F1~F20이나 다른 조합을 권장합니다.</translation>
    </message>
    <message>
        <source>此快捷鍵與系統預設 %1 衝突</source>
        <translation>이 단축키는 시스템 기본 %1과(와) 충돌합니다</translation>
    </message>
    <message>
        <source>這顆按鍵送出的是媒體鍵訊號（亮度／音量／播放），無法設為快捷鍵。請改用一般按鍵，或搭配 Ctrl／Alt／Super 等組合鍵。</source>
        <translation>이 키는 미디어 키 신호(밝기/볼륨/재생)를 보내므로 단축키로 쓸 수 없습니다. 일반 키를 쓰거나 Ctrl/Alt/Super와 조합하세요.</translation>
    </message>
    <message>
        <source>快捷鍵暫時失效</source>
        <translation>단축키 일시 사용 불가</translation>
    </message>
    <message>
        <source>「%1」正在使用安全鍵盤輸入，關閉它的密碼視窗即可恢復。點擊前往處理。</source>
        <translation>“%1”이(가) 보안 키보드 입력을 사용 중입니다. 암호 창을 닫으면 복구됩니다. 클릭해서 해결하세요.</translation>
    </message>
    <message>
        <source>請把游標點離密碼欄，或重啟該 App。</source>
        <translation>암호 입력란 밖을 클릭하거나 그 앱을 다시 시작하세요.</translation>
    </message>
    <message>
        <source>登入視窗佔著安全鍵盤輸入，快捷鍵暫時失效。鎖定螢幕再解鎖即可恢復；還是不行就登出再登入。</source>
        <translation>로그인 창이 보안 키보드 입력을 점유해 단축키가 일시 중지되었습니다. 화면을 잠갔다가 풀면 복구됩니다. 안 되면 로그아웃 후 다시 로그인하세요.</translation>
    </message>
    <message>
        <source>佔用者已結束，系統殘留鎖，請鎖定螢幕再解鎖；還在就登出再登入。</source>
        <translation>점유하던 앱은 종료됐지만 잠금이 남아 있습니다. 화면을 잠갔다가 푸세요. 그래도 남으면 로그아웃 후 다시 로그인하세요.</translation>
    </message>
    <message>
        <source>有 App 正在背景使用安全鍵盤輸入（系統無法正確指名）。依序試試：① 關掉 Chrome 等瀏覽器裡有密碼欄的分頁，或密碼管理器的填入框 ② 結束瀏覽器再重新打開 ③ 鎖定螢幕後重新解鎖。</source>
        <translation>백그라운드 앱이 보안 키보드 입력을 사용 중입니다(시스템이 어느 앱인지 알려주지 않습니다). 순서대로 해 보세요: ① Chrome 등 브라우저에서 암호 입력란이 있는 탭이나 암호 관리자의 입력 상자 닫기 ② 브라우저를 종료했다가 다시 열기 ③ 화면을 잠갔다가 풀기.</translation>
    </message>
    <message>
        <source>另一個 App</source>
        <translation>다른 앱</translation>
    </message>
    <message>
        <source>登入視窗</source>
        <translation>로그인 창</translation>
    </message>
    <message>
        <source>系統殘留鎖</source>
        <translation>시스템에 남은 잠금</translation>
    </message>
    <message>
        <source>選取文字超過 1000 字，無法改寫</source>
        <translation>선택한 텍스트가 1000자를 넘어 다시 쓸 수 없습니다</translation>
    </message>
    <message>
        <source>改寫失敗，原文未變更</source>
        <translation>다시 쓰기에 실패했습니다. 원문은 그대로입니다</translation>
    </message>
    <message>
        <source>伺服器尚未支援改寫，原文未變更</source>
        <translation>서버가 아직 다시 쓰기를 지원하지 않습니다. 원문은 그대로입니다</translation>
    </message>
    <message>
        <source>找不到可用的麥克風</source>
        <translation>사용할 수 있는 마이크가 없습니다</translation>
    </message>
    <message>
        <source>沒有聽到說話內容</source>
        <translation>말소리가 들리지 않았습니다</translation>
    </message>
    <message>
        <source>講話有點小聲，靠近麥克風一點</source>
        <translation>목소리가 조금 작아요. 마이크에 더 가까이 말하세요</translation>
    </message>
    <message>
        <source>麥克風中斷了，已保留錄到的內容</source>
        <translation>마이크 연결이 끊겼습니다. 녹음된 내용은 보관되었습니다</translation>
    </message>
    <message>
        <source>麥克風中斷了，沒有錄到可保留的內容</source>
        <translation>마이크 연결이 끊겼습니다. 보관할 녹음 내용이 없습니다</translation>
    </message>
    <message>
        <source>請先登入</source>
        <translation>먼저 로그인하세요</translation>
    </message>
    <message>
        <source>登入以使用語音輸入功能</source>
        <translation>음성 입력을 사용하려면 로그인하세요</translation>
    </message>
    <message>
        <source>需要重新啟動</source>
        <translation>다시 시작 필요</translation>
    </message>
    <message>
        <source>需要更新</source>
        <translation>업데이트 필요</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>업데이트</translation>
    </message>
    <message>
        <source>需要輔助使用權限</source>
        <translation>손쉬운 사용 필요</translation>
    </message>
    <message>
        <source>快捷鍵與文字插入需要此權限</source>
        <translation>단축키와 텍스트 삽입에 필요합니다</translation>
    </message>
    <message>
        <source>已切換 App，文字已複製，不確定是否已貼上</source>
        <translation>앱이 바뀌었습니다. 텍스트는 복사됐지만 붙여넣어졌는지는 확실하지 않습니다</translation>
    </message>
    <message>
        <source>已切換 App，文字已複製</source>
        <translation>앱이 바뀌었습니다. 텍스트가 복사됐습니다</translation>
    </message>
    <message>
        <source>錯誤：%1</source>
        <translation>오류: %1</translation>
    </message>
    <message>
        <source>網路錯誤：%1</source>
        <translation>네트워크 오류: %1</translation>
    </message>
    <message>
        <source>伺服器回傳空結果</source>
        <translation>서버가 빈 결과를 반환했습니다</translation>
    </message>
    <message>
        <source>露瑪套件</source>
        <translation>루마 키트</translation>
    </message>
    <message>
        <source>桌面　›　輔助使用介面（AT-SPI）</source>
        <translation>데스크톱  ›  손쉬운 사용 인터페이스(AT-SPI)</translation>
    </message>
    <message>
        <source>字/分</source>
        <translation>자/분</translation>
    </message>
    <message>
        <source>首頁</source>
        <translation>홈</translation>
    </message>
    <message>
        <source>帳戶設定</source>
        <translation>계정 설정</translation>
    </message>
    <message>
        <source>可以單按 F1〜F20 或右邊 Ctrl，或搭配 Ctrl、Alt、Super。</source>
        <translation>F1~F20이나 오른쪽 Ctrl을 단독으로 쓰거나, Ctrl·Alt·Super와 조합하세요.</translation>
    </message>
    <message>
        <source>可以單按 F1〜F20，或搭配 Ctrl、Alt、Super。</source>
        <translation>F1~F20을 단독으로 쓰거나, Ctrl·Alt·Super와 조합하세요.</translation>
    </message>
    <message>
        <source>需要麥克風才能錄音。在音效設定中確認麥克風已接上、沒有靜音。</source>
        <translation>녹음하려면 마이크가 필요합니다. 사운드 설정에서 마이크가 연결되어 있고 음소거되지 않았는지 확인하세요.</translation>
    </message>
    <message>
        <source>需要麥克風才能錄音。請確認麥克風已接上，且在桌面的音效設定中沒有靜音，再試一次。</source>
        <translation>녹음하려면 마이크가 필요합니다. 마이크가 연결되어 있고 데스크톱 사운드 설정에서 음소거되지 않았는지 확인한 뒤 다시 시도하세요.</translation>
    </message>
    <message>
        <source>開啟音效設定</source>
        <translation>사운드 설정 열기</translation>
    </message>
    <message>
        <source>開啟輔助使用介面</source>
        <translation>손쉬운 사용 켜기</translation>
    </message>
    <message>
        <source>按下按鈕會開啟桌面的輔助使用介面，開啟後會自動進到下一步。</source>
        <translation>버튼을 누르면 데스크톱의 손쉬운 사용 인터페이스가 켜지고, 켜지면 자동으로 다음 단계로 넘어갑니다.</translation>
    </message>
    <message>
        <source>Fn 鍵由鍵盤自己處理，不會傳給電腦，換一個快捷鍵就能用。</source>
        <translation>Fn 키는 키보드가 직접 처리해서 컴퓨터로 전달되지 않습니다. 다른 단축키로 바꾸면 됩니다.</translation>
    </message>
    <message>
        <source>改用右邊 Ctrl</source>
        <translation>오른쪽 Ctrl 사용</translation>
    </message>
    <message>
        <source>保留 %1 天</source>
        <translation>%1일 보관</translation>
    </message>
    <message>
        <source>其他 App（如密碼視窗）獨占鍵盤導致快捷鍵暫時失效時，Murvo Voice 會立即通知你，並在系統匣圖示顯示紅點警示。</source>
        <translation>다른 앱(예: 암호 입력 창)이 키보드를 독점해 단축키가 일시적으로 작동하지 않으면 Murvo Voice가 바로 알려 주고 트레이 아이콘에 빨간 점을 표시합니다.</translation>
    </message>
    <message>
        <source>想讓警示停留到手動關閉：在桌面的通知設定中讓 Murvo Voice 的通知不自動消失</source>
        <translation>경고를 직접 닫을 때까지 표시하려면: 데스크톱 알림 설정에서 Murvo Voice 알림이 자동으로 사라지지 않게 하세요</translation>
    </message>
    <message>
        <source>按下快捷鍵前的聲音也能收進來，第一個字不會被吃掉。聲音只暫存在記憶體最近 1 秒，不存檔也不上傳。藍牙耳機不待命，避免音樂變成單聲道低音質。</source>
        <translation>단축키를 누르기 전의 소리도 담기므로 첫 단어가 잘리지 않습니다. 소리는 메모리에 최근 1초만 임시로 보관되고 저장되거나 업로드되지 않습니다. 블루투스 헤드셋에서는 대기하지 않아 음악이 저음질 모노로 바뀌지 않습니다.</translation>
    </message>
    <message>
        <source>目前沒有可輸入的欄位，文字已複製</source>
        <translation>입력할 수 있는 칸이 없어 텍스트를 복사했습니다</translation>
    </message>
    <message>
        <source>這個安裝不會自行更新：請用系統的套件管理員更新 Murvo Voice，或以新版原始碼重新建置。</source>
        <translation>이 설치는 스스로 업데이트되지 않습니다. 시스템의 패키지 관리자로 Murvo Voice를 업데이트하거나 새 소스 코드로 다시 빌드하세요.</translation>
    </message>
    <message>
        <source>目前無法檢查更新</source>
        <translation>지금은 업데이트를 확인할 수 없습니다</translation>
    </message>
    <message>
        <source>這個安裝不會自行更新</source>
        <translation>이 설치는 스스로 업데이트되지 않습니다</translation>
    </message>
    <message>
        <source>更新程式正忙或無法連線，請稍後再試。</source>
        <translation>업데이트 프로그램이 사용 중이거나 연결할 수 없습니다. 잠시 후 다시 시도하세요.</translation>
    </message>
    <message>
        <source>Murvo Voice 的資料檔已損壞，已改用新的空白資料檔。舊的資料檔保留在：</source>
        <translation>Murvo Voice의 데이터 파일이 손상되어 새 빈 데이터 파일을 사용합니다. 이전 데이터 파일은 다음 위치에 보관되었습니다:</translation>
    </message>
    <message>
        <source>Murvo Voice 無法開啟它的資料檔，必須結束。請確認這個資料夾存在且可以寫入：</source>
        <translation>Murvo Voice가 데이터 파일을 열 수 없어 종료해야 합니다. 이 폴더가 있고 쓸 수 있는지 확인하세요:</translation>
    </message>
    <message>
        <source>Murvo Voice 無法啟動</source>
        <translation>Murvo Voice를 시작할 수 없습니다</translation>
    </message>
    <message>
        <source>Murvo Voice 的資料檔已重建</source>
        <translation>Murvo Voice 데이터 파일을 다시 만들었습니다</translation>
    </message>
    <message>
        <source>診斷</source>
        <translation>진단</translation>
    </message>
    <message>
        <source>當機與停頓報告</source>
        <translation>충돌 및 멈춤 보고서</translation>
    </message>
    <message>
        <source>保存在：</source>
        <translation>보관 위치: </translation>
    </message>
    <message>
        <source>打開資料夾</source>
        <translation>폴더 열기</translation>
    </message>
    <message>
        <source>正在開啟瀏覽器…</source>
        <translation>브라우저를 여는 중…</translation>
    </message>
    <message>
        <source>正在等待你在瀏覽器完成登入。瀏覽器沒有開啟的話，請複製下方網址，在瀏覽器開啟。</source>
        <translation>브라우저에서 로그인을 마치기를 기다리는 중입니다. 브라우저가 열리지 않았다면 아래 주소를 복사해 브라우저에서 여세요.</translation>
    </message>
    <message>
        <source>無法開啟瀏覽器。請複製下方網址，在瀏覽器開啟並完成登入。</source>
        <translation>브라우저를 열 수 없습니다. 아래 주소를 복사해 브라우저에서 열고 로그인을 마치세요.</translation>
    </message>
    <message>
        <source>複製網址</source>
        <translation>주소 복사</translation>
    </message>
    <message>
        <source>重新開啟瀏覽器</source>
        <translation>브라우저 다시 열기</translation>
    </message>
    <message>
        <source>取消登入</source>
        <translation>로그인 취소</translation>
    </message>
    <message>
        <source>找不到系統的金鑰圈服務（Secret Service），無法保存登入資訊。這次執行期間仍保持登入，但下次啟動時需要重新登入。</source>
        <translation>키링 서비스(Secret Service)를 찾을 수 없어 로그인 정보를 저장할 수 없습니다. 이번 실행 동안은 로그인 상태가 유지되지만 다음에 시작할 때 다시 로그인해야 합니다.</translation>
    </message>
    <message>
        <source>系統金鑰圈已鎖定，或解鎖被取消，無法保存登入資訊。這次執行期間仍保持登入，但下次啟動時需要重新登入。</source>
        <translation>키링이 잠겨 있거나 잠금 해제가 취소되어 로그인 정보를 저장할 수 없습니다. 이번 실행 동안은 로그인 상태가 유지되지만 다음에 시작할 때 다시 로그인해야 합니다.</translation>
    </message>
    <message>
        <source>系統的金鑰圈服務中沒有可用的金鑰圈（建立金鑰圈的提示被關閉，或無法顯示），無法保存登入資訊。這次執行期間仍保持登入，但下次啟動時需要重新登入。</source>
        <translation>키링 서비스에 사용할 수 있는 키링이 없어(키링 만들기 확인 창이 닫혔거나 표시할 수 없었습니다) 로그인 정보를 저장할 수 없습니다. 이번 실행 동안은 로그인 상태가 유지되지만 다음에 시작할 때 다시 로그인해야 합니다.</translation>
    </message>
    <message>
        <source>無法把登入資訊寫入系統金鑰圈。這次執行期間仍保持登入，但下次啟動時需要重新登入。</source>
        <translation>로그인 정보를 키링에 쓸 수 없습니다. 이번 실행 동안은 로그인 상태가 유지되지만 다음에 시작할 때 다시 로그인해야 합니다.</translation>
    </message>
</context>
</TS>
